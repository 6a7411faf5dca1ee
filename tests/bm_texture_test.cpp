// Plain BM textures to pictures and back; compressed and multiple BMs are recognised
// and refused, as are files whose pixels lie outside them.
#include "pictures/bm_texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a BM file in memory: a 32-byte header, then pixel bytes of (i * 7 + 1) mod 256. The
// pixels argument overrides the w * h body size, so that a case can cut the body short or leave it
// empty; SIZE_MAX means no override.
Bytes Bm(uint16_t w, uint16_t h, uint8_t transparent, uint16_t compressed = 0,
         size_t pixels = SIZE_MAX) {
  Bytes out = {'B', 'M', ' ', 0x1E};
  // The last two words are w + 1 and h + 2, unlike the real size, so a mix-up of the fields shows.
  // Height 300 thus gives the 302 pictures expected further down.
  for (uint16_t v : {w, h, static_cast<uint16_t>(w + 1), static_cast<uint16_t>(h + 2)})
    host::PutU16(out, v);
  out.push_back(transparent);
  out.push_back(static_cast<uint8_t>(pictures::LogSizeY(h, transparent)));
  host::PutU16(out, compressed);
  host::PutU32(out, 1234);
  out.resize(32, 0);
  const size_t n = pixels == SIZE_MAX ? size_t{w} * h : pixels;
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(i * 7 + 1));
  return out;
}

TEST(BmTexture, PlainTexturesSurviveUnpackAndPack) {
  struct Case {
    uint16_t w, h;
    uint8_t transparent;
    int log;
  };
  for (const Case& c : std::vector<Case>{{64, 64, 0x36, 6},
                                         {3, 2, 0x3E, 1},
                                         {1, 1, 0x36, 0},
                                         {40, 100, 0x08, 0},
                                         {16, 128, 0x36, 7}}) {
    const Bytes file = Bm(c.w, c.h, c.transparent);
    const pictures::SpritePictures t = pictures::UnpackBm(file, "t.bm");
    EXPECT_EQ(t.cells[0].png, "frame-001.png");
    EXPECT_EQ(t.texture.idemX, c.w + 1);
    EXPECT_EQ(t.texture.idemY, c.h + 2);
    EXPECT_EQ(t.texture.dataSize, 1234);
    // Bm filled byte 13 from LogSizeY, so this line checks that function: height 128 gives 7, and
    // height 100 with transparent 0x08 gives 0.
    EXPECT_EQ(file[13], c.log);
    EXPECT_EQ(pictures::PackBm(t), file) << c.w << "x" << c.h;
  }
  // Column by column from the left, each bottom-up: the body's first byte is the
  // bottom-left pixel.
  const Bytes small = Bm(3, 2, 0x36);
  const pictures::SpritePictures t = pictures::UnpackBm(small, "t.bm");
  // The body is 1, 8, 15, 22, 29, 36 with two bytes a column, so 1 and 8 fill column 0 from the
  // bottom and 15 starts column 1.
  EXPECT_EQ(t.cells[0].image.At(0, 1), 1);
  EXPECT_EQ(t.cells[0].image.At(0, 0), 8);
  EXPECT_EQ(t.cells[0].image.At(1, 1), 15);
}

TEST(BmTexture, OtherFilesAreRefusedSayingWhatTheyAre) {
  struct Case {
    std::string what;
    Bytes bytes;
    std::string message;
  };
  Bytes notBm = Bm(4, 4, 0x36);
  notBm[3] = 0x1F;
  const std::vector<Case> cases = {
      {"compressed", Bm(64, 64, 0x36, 2), "t.bm: a compressed BM (Compressed 2) holding 1 picture"},
      {"multiple", Bm(1, 300, 0x36, 0, 0),
       "t.bm: a multiple BM (SizeX 1, SizeY 300), an animated texture or switch whose idemY gives "
       "302 pictures"},
      {"not a BM", notBm, "t.bm: not a BM file"},
      {"short", Bytes{'B', 'M', ' ', 0x1E}, "t.bm: not a BM file"},
      {"cut", Bm(8, 8, 0x36, 0, 63), "t.bm: the 8 x 8 pixels run past the end of the file"},
      {"empty", Bm(0, 8, 0x36), "t.bm: the texture is 0 x 8 pixels"},
  };
  for (const Case& c : cases) {
    try {
      pictures::UnpackBm(c.bytes, "t.bm");
      ADD_FAILURE() << c.what;
    } catch (const pictures::BadInput& e) {
      // Only the start of the message is compared, so text after the expected part may vary.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
  }
  const Bytes narrow = Bm(2, 4, 0x36);
  pictures::SpritePictures thin = pictures::UnpackBm(narrow, "t.bm");
  // The cell shrinks to 1 x 4 while the texture still describes a 2 x 4 file, and PackBm must
  // refuse the mismatch.
  thin.cells[0].image = host::IndexedImage(1, 4);
  EXPECT_THROW(pictures::PackBm(thin), pictures::BadInput);
}

}  // namespace
