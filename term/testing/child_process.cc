#include "term/testing/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace dirweave::test {

ChildEnd RunInChild(const std::function<int()>& body, int input, int output) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (input >= 0) dup2(input, STDIN_FILENO);
    if (output >= 0) dup2(output, STDOUT_FILENO);
    const int status = body();
    std::fflush(nullptr);
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return ChildEnd{-1, WTERMSIG(status)};
  return ChildEnd{WEXITSTATUS(status), 0};
}

}  // namespace dirweave::test
