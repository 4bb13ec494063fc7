#pragma once

#include <sys/stat.h>

namespace dirweave {

/// True when `a` and `b` describe the same file: the same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace dirweave
