// The BM header as the level checks read it: sizes of plain, multiple and compressed
// BMs, and what is refused.
#include "level/bm_header.h"

#include <gtest/gtest.h>

#include "support/level_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Patched(Bytes bytes, size_t at, std::vector<uint8_t> with) {
  for (size_t i = 0; i < with.size(); ++i) bytes[at + i] = with[i];
  return bytes;
}

TEST(BmHeader, SizesOfWhatTheGameTakes) {
  const Bytes plain = testing_support::BmTexture(64, 100);
  Bytes cutCompressed = Patched(plain, 14, {1, 0});
  cutCompressed.resize(40);
  struct Case {
    const char* what;
    Bytes bytes;
    int sizeX, sizeY;
    bool multiple;
  };
  const Case cases[] = {
      {"plain", plain, 64, 100, false},
      {"multiple, taken on its header",
       Patched(Bytes(plain.begin(), plain.begin() + 32), 4, {1, 0}), 1, 100, true},
      {"compressed, taken on its header", cutCompressed, 64, 100, false},
  };
  for (const Case& c : cases) {
    std::string why;
    std::optional<level::BmHeader> h = level::ReadBmHeader(c.bytes, &why);
    ASSERT_TRUE(h) << c.what << ": " << why;
    EXPECT_EQ(h->sizeX, c.sizeX) << c.what;
    EXPECT_EQ(h->sizeY, c.sizeY) << c.what;
    EXPECT_EQ(h->multiple, c.multiple) << c.what;
  }
}

TEST(BmHeader, RefusesWhatIsNoTexture) {
  const Bytes plain = testing_support::BmTexture(8, 8);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* why;
  };
  const Case cases[] = {
      {"text", Bytes{'L', 'E', 'V', ' ', '2', '.', '1'},
       "not a BM file: it does not begin with \"BM \" and the byte 0x1E"},
      {"header cut", Bytes(plain.begin(), plain.begin() + 31),
       "not a BM file: it does not begin with \"BM \" and the byte 0x1E"},
      {"pixels cut", Bytes(plain.begin(), plain.end() - 1),
       "the 8 x 8 pixels run past the end of the file"},
      {"no width", Patched(plain, 4, {0, 0}), "the texture is 0 x 8 pixels"},
      {"no height", Patched(plain, 6, {0, 0}), "the texture is 8 x 0 pixels"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(level::ReadBmHeader(c.bytes, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
  for (int n : {1, 2, 64, 1 << 14}) EXPECT_TRUE(level::IsPowerOfTwo(n)) << n;
  for (int n : {0, -2, 3, 100, 65535}) EXPECT_FALSE(level::IsPowerOfTwo(n)) << n;
}

}  // namespace
