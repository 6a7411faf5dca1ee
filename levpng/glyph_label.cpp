#include "levpng/glyph_label.h"

#include "host/video/font.h"

namespace levpng {

int GlyphLabelWidth(std::string_view text, int pixel) {
  return static_cast<int>(text.size()) * host::kGlyphWidth * pixel;
}

int GlyphLabelHeight(int pixel) {
  return host::kGlyphHeight * pixel;
}

void DrawGlyphLabel(cairo_t* cr, std::string_view text, int x, int y, int pixel) {
  cairo_new_path(cr);
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = x + static_cast<int>(i) * host::kGlyphWidth * pixel;
    for (int r = 0; r < host::kGlyphHeight; ++r) {
      const uint8_t bits = host::GlyphRow(static_cast<uint8_t>(text[i]), r);
      for (int col = 0; col < host::kGlyphWidth; ++col)
        if (bits & (0x80 >> col))
          cairo_rectangle(cr, left + col * pixel, y + r * pixel, pixel, pixel);
    }
  }
  cairo_fill(cr);
}

}  // namespace levpng
