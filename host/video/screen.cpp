/*
 * Draws into the screen's pixel bytes and palette levels, cutting off whatever lies outside. Put
 * checks nothing, so its callers clip first: single pixels and text ask OnScreen, while boxes and
 * blocks narrow their loop bounds beforehand.
 */
#include "host/video/screen.h"

#include <algorithm>

namespace host {
namespace {

// Coordinates arrive as 32-bit numbers; sums and corners are taken in 64 bits so that
// no value near the limits wraps into the screen.
bool OnScreen(int64_t x, int64_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void Put(Screen& screen, int64_t x, int64_t y, uint8_t colour) {
  screen.pixels[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)] = colour;
}

}  // namespace

void SetPaletteRange(Screen& screen, int first, int last, const uint8_t* rgb, size_t rgbSize) {
  if (rgb == nullptr) return;
  // A 64-bit counter, so that the loop still ends when last is the largest int.
  for (int64_t entry = first; entry <= last; ++entry) {
    const size_t at = static_cast<size_t>(entry - first) * 3;
    if (at >= rgbSize) break;
    // Entries outside the palette are skipped but still use up their bytes: with first = -2, entry
    // 0 takes bytes 6 to 8.
    if (entry < 0 || entry > 255) continue;
    for (size_t k = 0; k < 3 && at + k < rgbSize; ++k)
      screen.dac[static_cast<size_t>(entry) * 3 + k] = rgb[at + k] & 63;
  }
}

void PlotPixel(Screen& screen, int32_t x, int32_t y, uint8_t colour) {
  if (OnScreen(x, y)) Put(screen, x, y, colour);
}

// The programs use mode 1 (copy) only; every mode draws as copy.
void FilledBox(Screen& screen, int /*mode*/, uint8_t colour, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2) {
  // The corners may come in either order and both belong to the box. A box wholly off the screen
  // ends with left > right or top > bottom and draws nothing.
  const int64_t left = std::max<int64_t>(std::min(x1, x2), 0);
  const int64_t right = std::min<int64_t>(std::max(x1, x2), kScreenWidth - 1);
  const int64_t top = std::max<int64_t>(std::min(y1, y2), 0);
  const int64_t bottom = std::min<int64_t>(std::max(y1, y2), kScreenHeight - 1);
  for (int64_t y = top; y <= bottom; ++y)
    for (int64_t x = left; x <= right; ++x) Put(screen, x, y, colour);
}

void FillScreen(Screen& screen, uint8_t colour) {
  screen.pixels.fill(colour);
}

void PutBlock(Screen& screen, int /*mode*/, int32_t x, int32_t y, const uint16_t* words,
              size_t nWords) {
  if (words == nullptr || nWords < 2) return;  // not even a complete block header
  // The header holds each size less one, so a 2 means 3 pixels.
  const int64_t width = int64_t{words[0]} + 1;
  const int64_t height = int64_t{words[1]} + 1;
  const int64_t available = static_cast<int64_t>(nWords - 2) * 2;  // pixel bytes present
  auto pixel = [&](int64_t index) {
    // Two pixels to a word, low byte first, and rows follow without padding: at width 3, row 1
    // starts at index 3, the high byte of words[3].
    const uint16_t w = words[2 + index / 2];
    return static_cast<uint8_t>(index % 2 == 0 ? (w & 0xFF) : (w >> 8));
  };
  // With y = -5 the first five rows are above the screen, so drawing starts at row 5.
  const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
  const int64_t lastRow = std::min<int64_t>(height, int64_t{kScreenHeight} - y);
  const int64_t firstCol = std::max<int64_t>(0, -int64_t{x});
  const int64_t lastCol = std::min<int64_t>(width, int64_t{kScreenWidth} - x);
  for (int64_t row = firstRow; row < lastRow; ++row) {
    const int64_t rowStart = row * width;
    // Later rows start further on, so they have no data either.
    if (rowStart + firstCol >= available) break;
    // A row the data ends in is drawn as far as it goes.
    const int64_t end = std::min(lastCol, available - rowStart);
    for (int64_t col = firstCol; col < end; ++col)
      Put(screen, x + col, y + row, pixel(rowStart + col));
  }
}

// Every mode paints the background of each character cell, as copy mode does.
void DrawText(Screen& screen, int /*mode*/, uint8_t fg, uint8_t bg, std::string_view text,
              int32_t x, int32_t y) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t left = int64_t{x} + static_cast<int64_t>(i) * kGlyphWidth;
    // Later characters lie further right, so the text is done; one off the left edge is only
    // skipped, as the next may be visible.
    if (left >= kScreenWidth) break;
    if (left + kGlyphWidth <= 0) continue;
    const auto c = static_cast<uint8_t>(text[i]);
    for (int r = 0; r < kGlyphHeight; ++r) {
      const uint8_t bits = GlyphRow(c, r);
      for (int col = 0; col < kGlyphWidth; ++col) {
        const int64_t px = left + col, py = int64_t{y} + r;
        // Tested per pixel, so a character across an edge shows in part.
        if (OnScreen(px, py)) Put(screen, px, py, (bits & (0x80 >> col)) ? fg : bg);
      }
    }
  }
}

}  // namespace host
