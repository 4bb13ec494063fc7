#include "host/charset.h"

#include <gtest/gtest.h>

namespace dirweave {
namespace {

TEST(Charset, CodesetNamesSelectTheCharset) {
  struct Case {
    const char* codeset;
    Charset charset;
  };
  const Case cases[] = {
      {"UTF-8", Charset::kUtf8},       {"utf8", Charset::kUtf8},
      {"Utf_8", Charset::kUtf8},       {"IBM437", Charset::kCp437},
      {"CP437", Charset::kCp437},      {"IBM-437", Charset::kCp437},
      {"cp437", Charset::kCp437},      {"ANSI_X3.4-1968", Charset::kAscii},
      {"ISO-8859-1", Charset::kAscii}, {"UTF-16", Charset::kAscii},
      {"", Charset::kAscii},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharsetForCodeset(c.codeset), c.charset) << c.codeset;
  }
}

TEST(Charset, CodesetIsTakenFromTheLocaleName) {
  EXPECT_EQ(CodesetOfLocaleName("en_US.UTF-8"), "UTF-8");
  EXPECT_EQ(CodesetOfLocaleName("de_DE.ISO-8859-15@euro"), "ISO-8859-15");
  EXPECT_EQ(CodesetOfLocaleName("en_US.IBM437"), "IBM437");
  EXPECT_EQ(CodesetOfLocaleName("C"), "");
  EXPECT_EQ(CodesetOfLocaleName("de_DE@euro"), "");
  EXPECT_EQ(CodesetOfLocaleName(""), "");
}

}  // namespace
}  // namespace dirweave
