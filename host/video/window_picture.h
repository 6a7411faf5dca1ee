// The picture a window shows: the 320×200 framebuffer through the DAC, scaled by a whole
// factor without blending, then stretched smoothly to 4:3 (200 rows shown as 240),
// centred in the window with black around it, as a VGA monitor showed the mode.
#pragma once

#include <cstdint>
#include <vector>

#include "host/video/screen.h"

namespace host {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle that fits a window of w × h pixels, centred.
PictureRect PictureRectFor(int w, int h);

// Draws the picture into 32-bit pixels 0x00RRGGBB, for windows drawn without a graphics
// processor. The work is in proportion to the window's size; the stretch's weights are
// worked out again only when the size changes.
class PictureScaler {
 public:
  // pixels holds h rows of pitch pixels each, w of them shown.
  void Draw(const Screen& screen, uint32_t* pixels, int pitch, int w, int h);

 private:
  // One step of the stretch: the output pixel blends source pixels a and b (in the
  // framebuffer's own coordinates) with weight / 256 of b.
  struct Tap {
    int a = 0, b = 0;
    uint32_t weight = 0;
  };
  void Prepare(int w, int h);

  int w_ = 0, h_ = 0;
  PictureRect rect_;
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> stretchedRows_;  // each framebuffer row stretched across: 200 × rect_.w
};

}  // namespace host
