#include "netlib/half_rounding.h"

namespace dirweave {

int HalfRoundedToEven(int n) {
  // n / 2 rounded down, also for negative n.
  const int lower = n >= 0 ? n / 2 : -((1 - n) / 2);
  if (n % 2 == 0) return lower;
  // An exact half: of lower and lower + 1, take the even one.
  return lower % 2 == 0 ? lower : lower + 1;
}

}  // namespace dirweave
