// Fixtures for the level checks, built in code: BM textures through the toolkit's BM
// writer.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// A plain BM of that size, its pixels a pattern.
std::vector<uint8_t> BmTexture(int width, int height);

}  // namespace testing_support
