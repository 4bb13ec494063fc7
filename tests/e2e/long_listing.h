// A listing of many entry lines, for runs that must still be converting when a test acts.
#pragma once

#include <string>

namespace dirweave::test {

/// A listing of `lines` entry lines, each over 100 bytes of page.
inline std::string LongListing(int lines) {
  std::string listing;
  for (int i = 0; i < lines; ++i) {
    listing += "FILE" + std::to_string(100000 + i) + ".ZIP     4096  03-01-24 Entry number " +
               std::to_string(i) + "\r\n";
  }
  return listing;
}

}  // namespace dirweave::test
