#pragma once

namespace dirweave {

/// n / 2 taken exactly and rounded to the nearest integer, an exact half going to the even
/// neighbour: 13 gives 6 (6.5), 31 gives 16 (15.5), 5 gives 2, 7 gives 4, 1 gives 0.
/// Window placement uses it for every centring step.
int HalfRoundedToEven(int n);

}  // namespace dirweave
