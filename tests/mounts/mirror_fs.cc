// A test tool: a FUSE file system that mirrors one directory, so that its files have a device
// and inodes of their own, and whose fsync can be made as slow as the test wants.
//
//   mirror_fs SOURCE MOUNTPOINT [FUSE options]
//
// It runs in the foreground. Descriptor 3, when open, gets one line per event: "ready" once the
// mount is in place, "write" for the first write to each open file, "fsync" as each fsync
// begins. Each fsync then waits until standard input ends (a test holds a pipe's write end and
// closes it to let the waiting fsyncs go on; /dev/null lets them go at once).

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int source = -1;  // the mirrored directory
constexpr int kEvents = 3;

/// The name of `path` (which begins with a slash) in the mirrored directory.
const char* Relative(const char* path) { return path[1] == '\0' ? "." : path + 1; }

void Note(const char* event) {
  const std::string line = std::string(event) + "\n";
  if (::write(kEvents, line.data(), line.size()) < 0) {
    // Nobody listens: nothing to tell.
  }
}

int Result(int returned) { return returned < 0 ? -errno : returned; }

/// One open of a mirrored file.
struct OpenFile {
  int descriptor;
  bool written = false;
};

OpenFile& Of(const fuse_file_info* file) { return *reinterpret_cast<OpenFile*>(file->fh); }

int GetAttributes(const char* path, struct stat* status, fuse_file_info* file) {
  if (file != nullptr) return Result(::fstat(Of(file).descriptor, status));
  return Result(::fstatat(source, Relative(path), status, AT_SYMLINK_NOFOLLOW));
}

int Opened(int descriptor, fuse_file_info* file) {
  if (descriptor < 0) return -errno;
  file->fh = reinterpret_cast<std::uint64_t>(new OpenFile{descriptor});
  return 0;
}

int Open(const char* path, fuse_file_info* file) {
  return Opened(::openat(source, Relative(path), file->flags), file);
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
  return Opened(::openat(source, Relative(path), file->flags, mode), file);
}

int Read(const char*, char* buffer, size_t size, off_t at, fuse_file_info* file) {
  return Result(static_cast<int>(::pread(Of(file).descriptor, buffer, size, at)));
}

int Write(const char*, const char* data, size_t size, off_t at, fuse_file_info* file) {
  if (!Of(file).written) {
    Of(file).written = true;
    Note("write");
  }
  return Result(static_cast<int>(::pwrite(Of(file).descriptor, data, size, at)));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
  if (file != nullptr) return Result(::ftruncate(Of(file).descriptor, size));
  const int descriptor = ::openat(source, Relative(path), O_WRONLY);
  if (descriptor < 0) return -errno;
  const int result = Result(::ftruncate(descriptor, size));
  ::close(descriptor);
  return result;
}

/// Waits until standard input ends, as slow storage would, then stores the file.
int Fsync(const char*, int, fuse_file_info* file) {
  Note("fsync");
  char byte = 0;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return Result(::fsync(Of(file).descriptor));
}

int Release(const char*, fuse_file_info* file) {
  const OpenFile* open = &Of(file);
  const int result = Result(::close(open->descriptor));
  delete open;
  return result;
}

int Unlink(const char* path) { return Result(::unlinkat(source, Relative(path), 0)); }

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
  const int descriptor = ::openat(source, Relative(path), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return -errno;
  DIR* directory = ::fdopendir(descriptor);
  if (directory == nullptr) {
    ::close(descriptor);
    return -errno;
  }
  while (const dirent* entry = ::readdir(directory)) {
    fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  }
  ::closedir(directory);
  return 0;
}

void* Initialise(fuse_conn_info*, fuse_config* config) {
  config->direct_io = 1;  // every write reaches this file system when it is made
  Note("ready");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mirror_fs SOURCE MOUNTPOINT [FUSE options]\n");
    return 2;
  }
  source = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (source < 0) {
    std::perror(argv[1]);
    return 2;
  }
  fuse_operations operations{};
  operations.getattr = GetAttributes;
  operations.open = Open;
  operations.create = Create;
  operations.read = Read;
  operations.write = Write;
  operations.truncate = Truncate;
  operations.fsync = Fsync;
  operations.release = Release;
  operations.unlink = Unlink;
  operations.readdir = ReadDirectory;
  operations.init = Initialise;
  std::vector<char*> arguments{argv[0], argv[2], const_cast<char*>("-f")};
  for (int i = 3; i < argc; ++i) arguments.push_back(argv[i]);
  return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
