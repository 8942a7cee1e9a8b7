#pragma once
// Rounding to a whole number as the framework does it: to the nearest integer, halves to the
// even neighbour.

namespace Vornkit {

// Nearest integer, halves to the even neighbour (not-a-number gives 0; out of range clamps).
int RoundToInt(double value);

} // namespace Vornkit
