// The rule of the wait for a key in a console window of the program's own.

#include "host/own_window.h"

namespace dirweave {

bool WaitsForKeyAtEnd(const ConsoleSession& session) {
  return session.processCount == 1 && !session.inputRedirected && !session.outputRedirected &&
         session.seen;
}

}  // namespace dirweave
