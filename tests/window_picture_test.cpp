// The picture a window without a graphics processor shows: the 4:3 rectangle centred
// in the window, black around it, the framebuffer scaled by a whole factor and blended
// only where two scaled pixels meet.
#include "host/video/window_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// DAC entries 1 red, 2 blue, 3 green at full level.
std::unique_ptr<host::Screen> Palette() {
  auto s = std::make_unique<host::Screen>();
  const uint8_t rgb[] = {0, 0, 0, 63, 0, 0, 0, 0, 63, 0, 63, 0};
  host::SetPaletteRange(*s, 0, 3, rgb, sizeof rgb);
  return s;
}

struct Window {
  int w, h;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

Window Draw(host::PictureScaler& scaler, const host::Screen& screen, int w, int h) {
  Window win{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xABCDEF)};
  scaler.Draw(screen, win.pixels.data(), w, w, h);
  return win;
}

TEST(PictureRect, LargestCentredFourByThree) {
  const struct {
    int w, h;
    host::PictureRect r;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},  {1000, 600, {100, 0, 800, 600}},
      {640, 600, {0, 60, 640, 480}}, {960, 720, {0, 0, 960, 720}},
      {333, 250, {0, 0, 333, 249}},  {321, 1000, {0, 380, 321, 240}},
  };
  for (const auto& c : cases) {
    const host::PictureRect r = host::PictureRectFor(c.w, c.h);
    EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
  }
}

// Left half red, right half blue, in windows of several shapes: black outside the
// rectangle, each half's colour away from the seam, a blend of the two only at it.
TEST(PictureScaler, HalvesKeepTheirColoursAndBlendOnlyAtTheSeam) {
  auto s = Palette();
  host::FillScreen(*s, 1);
  host::FilledBox(*s, 1, 2, 160, 0, 319, 199);
  host::PictureScaler scaler;
  for (auto [w, h] : {std::pair{640, 480}, {1000, 600}, {333, 250}, {960, 800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Window win = Draw(scaler, *s, w, h);
    const host::PictureRect r = host::PictureRectFor(w, h);
    int blended = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t p = win.At(x, y);
        const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        if (!inside) {
          ASSERT_EQ(p, 0u) << x << "," << y;
          continue;
        }
        const int seam = r.x + r.w / 2;
        if (x < seam - 2) {
          ASSERT_EQ(p, kRed) << x << "," << y;
        }
        if (x > seam + 1) {
          ASSERT_EQ(p, kBlue) << x << "," << y;
        }
        ASSERT_EQ(p & 0x00FF00u, 0u) << x << "," << y;  // never any green
        if (p != kRed && p != kBlue) ++blended;
      }
    }
    // A whole factor scales without blending: only a fractional stretch blends, in the
    // one or two columns that fall between the halves.
    if (r.w % 320 == 0) {
      EXPECT_EQ(blended, 0);
    } else {
      EXPECT_GE(blended, r.h);
      EXPECT_LE(blended, 2 * r.h);
    }
  }
}

// 200 rows stretched to 240 (and to 720 at factor 3): a row of the framebuffer keeps its
// colour in the middle of its band, and the band boundaries blend the two neighbours.
TEST(PictureScaler, RowsStretchToFourByThree) {
  auto s = Palette();
  for (int y = 0; y < 200; ++y) host::FilledBox(*s, 1, y % 2 ? 3 : 1, 0, y, 319, y);
  host::PictureScaler scaler;
  for (auto [w, h] : {std::pair{320, 240}, {960, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Window win = Draw(scaler, *s, w, h);
    const int factor = w / 320;
    for (int sy = 0; sy < 200; ++sy) {
      // The centre of framebuffer row sy lies at output row (sy + 0.5) * h / 200.
      const int centre = static_cast<int>((sy + 0.5) * h / 200);
      const uint32_t expected = sy % 2 ? kGreen : kRed;
      if (factor > 1) {
        EXPECT_EQ(win.At(w / 2, centre), expected) << sy;
      }
      const uint32_t p = win.At(w / 2, centre);
      EXPECT_EQ(p & 0xFFu, 0u) << sy;  // red and green only, never blue
    }
    // Every row is one colour across.
    for (int y = 0; y < h; ++y)
      for (int x = 1; x < w; ++x) ASSERT_EQ(win.At(x, y), win.At(0, y)) << x << "," << y;
  }
}

// The DAC decides the colours, expanded from 6 bits; a new picture in the same window
// is drawn anew.
TEST(PictureScaler, ColoursComeFromTheDacEachTime) {
  auto s = Palette();
  host::FillScreen(*s, 1);
  host::PictureScaler scaler;
  EXPECT_EQ(Draw(scaler, *s, 640, 480).At(320, 240), kRed);
  const uint8_t grey[] = {33, 33, 33};
  host::SetPaletteRange(*s, 1, 1, grey, sizeof grey);
  EXPECT_EQ(Draw(scaler, *s, 640, 480).At(320, 240), 0x868686u);  // 33 << 2 | 33 >> 4
  host::FillScreen(*s, 2);
  EXPECT_EQ(Draw(scaler, *s, 640, 480).At(0, 0), kBlue);
}

}  // namespace
