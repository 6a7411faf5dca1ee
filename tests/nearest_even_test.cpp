// The rounding of the graphics programs: halves to the even neighbour, held to 64 bits.
#include "host/core/nearest_even.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

TEST(NearestEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, int64_t> cases[] = {{0.5, 0},  {1.5, 2},  {2.5, 2},   {3.25, 3},
                                              {3.75, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}};
  for (auto [value, nearest] : cases) EXPECT_EQ(host::NearestEven(value), nearest) << value;
  // Beyond 64 bits, and not a number.
  EXPECT_EQ(host::NearestEven(1e300), INT64_MAX);
  EXPECT_EQ(host::NearestEven(-1e300), INT64_MIN);
  EXPECT_EQ(host::NearestEven(std::nan("")), 0);
}

}  // namespace
