// Text in the kit's 8×14 font drawn through cairo as squares of whole pixels. Text
// drawn with cairo's own font calls goes through each platform's fonts and differs
// from machine to machine; these glyphs are the same everywhere.
#pragma once

#include <cairo.h>

#include <string_view>

namespace levpng {

// The text's cell width and height in pixels, each font pixel drawn as pixel x pixel.
int GlyphLabelWidth(std::string_view text, int pixel);
int GlyphLabelHeight(int pixel);

// Fills the glyph pixels of text with cr's current source; (x, y) is the top-left
// corner of the first character cell.
void DrawGlyphLabel(cairo_t* cr, std::string_view text, int x, int y, int pixel);

}  // namespace levpng
