// The nearest whole number, a half going to the even neighbour: how the graphics
// programs turn a real number into an integer (screen positions, table indices,
// configuration values). 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "host/core/text.h"

namespace host {

// Held to the range of int64_t; not a number gives 0.
inline int64_t NearestEven(double value) {
  const double r = RoundHalfEven(value);
  if (std::isnan(r)) return 0;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  if (r >= 9223372036854775808.0) return INT64_MAX;
  return static_cast<int64_t>(r);
}

}  // namespace host
