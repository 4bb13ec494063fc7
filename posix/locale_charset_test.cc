#include "posix/locale_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace dirweave {
namespace {

/// Sets the locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
 public:
  using Values = std::map<std::string, std::string>;

  explicit LocaleEnvironment(const Values& values) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Charset, InstalledLocalesAreAskedForTheirCodeset) {
  {
    LocaleEnvironment environment(LocaleEnvironment::Values{{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kUtf8);
  }
  {
    LocaleEnvironment environment(LocaleEnvironment::Values{{"LC_ALL", "C"}});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kAscii);
  }
  {
    LocaleEnvironment environment(LocaleEnvironment::Values{{"LANG", "C.UTF-8"}});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kUtf8);
  }
  {
    LocaleEnvironment environment(LocaleEnvironment::Values{});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kAscii);
  }
}

TEST(Charset, ALocaleThatIsNotInstalledIsJudgedByItsName) {
  {
    LocaleEnvironment environment(LocaleEnvironment::Values{{"LC_ALL", "xx_YY.IBM437"}});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kCp437);
  }
  {
    LocaleEnvironment environment(
        LocaleEnvironment::Values{{"LC_CTYPE", "xx_YY.UTF-8"}, {"LANG", "C"}});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kUtf8);
  }
  {
    LocaleEnvironment environment(LocaleEnvironment::Values{{"LANG", "xx_YY.ISO-8859-1"}});
    EXPECT_EQ(CharsetOfEnvironment(), Charset::kAscii);
  }
}

TEST(Charset, AskingLeavesTheProcessLocaleAlone) {
  LocaleEnvironment environment(LocaleEnvironment::Values{{"LC_ALL", "C.UTF-8"}});
  const std::string before = setlocale(LC_CTYPE, nullptr);
  CharsetOfEnvironment();
  EXPECT_EQ(std::string(setlocale(LC_CTYPE, nullptr)), before);
}

}  // namespace
}  // namespace dirweave
