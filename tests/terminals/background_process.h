#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace dirweave::terminals {

/// A program running in a process group of its own while the test goes on; the whole group is
/// ended when the object goes.
class BackgroundProcess {
 public:
  /// Starts `arguments` (the first is the program, looked up in PATH) with this process's
  /// environment plus `environment` ("NAME=value", replacing entries of the same name), its
  /// output and errors going to `logPath`. When `passFd` is not negative, the child gets that
  /// descriptor as its descriptor 3.
  BackgroundProcess(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::string& logPath,
                    int passFd = -1);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  /// True while the program has not ended.
  bool Running();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

/// The environment entries of this process with `overrides` put in.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides);

}  // namespace dirweave::terminals
