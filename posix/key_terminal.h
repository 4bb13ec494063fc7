#pragma once

namespace dirweave {

/// The terminal the program reads its keys from, the break key among them: standard input when
/// it is a terminal (the keys are typed); else, when standard output is a terminal (the answers
/// are redirected, the screen is not), a read description of that terminal of its own, or
/// standard output itself when it was opened for reading too; else none.
class KeyTerminal {
 public:
  KeyTerminal();
  ~KeyTerminal();
  KeyTerminal(const KeyTerminal&) = delete;
  KeyTerminal& operator=(const KeyTerminal&) = delete;

  /// The descriptor, -1 when there is none.
  int fd() const { return fd_; }
  /// True when the answers are typed on it: it is standard input.
  bool typed() const { return typed_; }

 private:
  int fd_ = -1;
  bool typed_ = false;
  bool owned_ = false;
};

}  // namespace dirweave
