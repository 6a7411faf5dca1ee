// The 320×200 256-colour screen: an 8-bit framebuffer and a 256-entry DAC palette of
// 6-bit levels, with the drawing operations of the graphics kit. Every operation clips
// to 0..319 × 0..199 and never reads outside the buffer it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/video/font.h"
#include "host/video/indexed_image.h"  // ExpandLevel

namespace host {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

struct Screen {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};  // row by row from the top
  std::array<uint8_t, 768> dac{};                              // red, green, blue per entry

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kScreenWidth + x]; }
};

// Loads DAC entries first..last from consecutive red, green, blue bytes; the DAC keeps
// the low 6 bits of each. Only the bytes present in rgb (rgbSize) are used.
void SetPaletteRange(Screen& screen, int first, int last, const uint8_t* rgb, size_t rgbSize);

void PlotPixel(Screen& screen, int32_t x, int32_t y, uint8_t colour);

// Fills (x1, y1)..(x2, y2) inclusive, corners in either order. Mode 1 is plain copy.
void FilledBox(Screen& screen, int mode, uint8_t colour, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2);

void FillScreen(Screen& screen, uint8_t colour);

// An image block in the kit's layout: word 0 width − 1, word 1 height − 1, then the
// pixels row by row from the top, one byte each, packed two to a word (low byte
// first). Mode 1 copies every pixel, colour 0 included. Only the pixels that lie inside
// the nWords words given are drawn.
void PutBlock(Screen& screen, int mode, int32_t x, int32_t y, const uint16_t* words,
              size_t nWords);

// Draws text with the 8×14 font: glyph pixels in fg, the rest of each character cell
// in bg; characters side by side from (x, y), the top-left corner of the first.
void DrawText(Screen& screen, int mode, uint8_t fg, uint8_t bg, std::string_view text, int32_t x,
              int32_t y);

}  // namespace host
