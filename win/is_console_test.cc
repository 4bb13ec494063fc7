// Tests of telling the console from the handles that are not one (the console itself is tested
// in a real console with the console layer's tests).

#include "win/is_console.h"

#include <gtest/gtest.h>

#include <string>

#include "win/handle.h"
#include "win/testing/pipe.h"
#include "win/testing/temp_folder.h"
#include "win/wide_names.h"

namespace dirweave {
namespace {

TEST(IsConsole, PipesFilesAndInvalidHandlesAreNoConsole) {
  const test::Pipe pipe;
  EXPECT_FALSE(IsConsole(pipe.readEnd.get()));
  EXPECT_FALSE(IsConsole(pipe.writeEnd.get()));
  const test::TempFolder folder;
  const std::string path = folder.Path("screen.txt");
  test::WriteWholeFile(path, "text");
  const Handle file(CreateFileW(WideFileName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(IsConsole(file.get()));
  EXPECT_FALSE(IsConsole(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(IsConsole(nullptr));
}

}  // namespace
}  // namespace dirweave
