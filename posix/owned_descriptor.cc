#include "posix/owned_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace dirweave {

int CloseDescriptor(int descriptor) {
  if (::close(descriptor) == 0 || errno == EINTR) return 0;
  return errno;
}

}  // namespace dirweave
