/*
 * Turns the framebuffer's colour indexes into a centred 4:3 picture in the caller's 32-bit pixels.
 * Draw has Prepare work out the rectangle and the column and row taps when the window size differs
 * from the last one. It then looks up the DAC colours and stretches each framebuffer row sideways
 * into stretchedRows_. Last, it blends pairs of those rows down the window, so the sideways
 * stretch is done once per framebuffer row, however tall the window is.
 */
#include "host/video/window_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

// a blended with b, weight / 256 of b, channel by channel.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  if (weight == 0 || a == b) return a;
  const uint32_t keep = 256 - weight;
  // Red and blue share one multiplication. The two weights add up to 256, so a channel reaches at
  // most 255 * 256 = 0xFF00 and blue cannot carry into red.
  const uint32_t redBlue = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8;
  const uint32_t green = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8;
  return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

}  // namespace

PictureRect PictureRectFor(int w, int h) {
  PictureRect r{0, 0, w, w * 3 / 4};
  // A window too wide for 4:3 is limited by its height: 640 x 400 gives a picture 533 wide with x
  // = 53.
  if (w * 3 > h * 4) r = {0, 0, h * 4 / 3, h};
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void PictureScaler::Prepare(int w, int h) {
  w_ = w;
  h_ = h;
  rect_ = PictureRectFor(w, h);
  const int factor = std::max(1, rect_.w / kScreenWidth);
  // Each output pixel centre is mapped back onto the framebuffer scaled by factor and
  // blended linearly between the two nearest scaled pixels, named by the framebuffer
  // pixel they repeat.
  auto taps = [factor](int source, int out) {
    std::vector<Tap> t(static_cast<size_t>(std::max(out, 0)));
    const int whole = source * factor;
    for (int i = 0; i < out; ++i) {
      // With 800 output columns factor is 2 and whole is 640: column 2 gives u = 1.5, between
      // scaled pixels 1 and 2, so it blends framebuffer pixels 0 and 1 with weight 128.
      double u = (i + 0.5) * whole / out - 0.5;
      u = std::clamp(u, 0.0, static_cast<double>(whole - 1));
      const int i0 = static_cast<int>(u);
      const int i1 = std::min(i0 + 1, whole - 1);
      t[i] = {i0 / factor, i1 / factor, static_cast<uint32_t>(std::lround((u - i0) * 256))};
      // A fraction just under 1 rounds up to 256, which means b alone.
      if (t[i].weight >= 256) t[i] = {t[i].b, t[i].b, 0};
      if (t[i].a == t[i].b) t[i].weight = 0;
    }
    return t;
  };
  columns_ = taps(kScreenWidth, rect_.w);
  rows_ = taps(kScreenHeight, rect_.h);
  stretchedRows_.assign(static_cast<size_t>(kScreenHeight) * std::max(rect_.w, 0), 0);
}

void PictureScaler::Draw(const Screen& screen, uint32_t* pixels, int pitch, int w, int h) {
  if (w <= 0 || h <= 0) return;
  // The taps and stretchedRows_ fit one window size only, so they must be renewed before any use
  // below.
  if (w != w_ || h != h_) Prepare(w, h);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = uint32_t{ExpandLevel(screen.dac[i * 3])} << 16 |
                 uint32_t{ExpandLevel(screen.dac[i * 3 + 1])} << 8 |
                 ExpandLevel(screen.dac[i * 3 + 2]);
  const size_t rw = static_cast<size_t>(rect_.w);
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* src = &screen.pixels[static_cast<size_t>(y) * kScreenWidth];
    uint32_t* out = &stretchedRows_[y * rw];
    for (size_t x = 0; x < rw; ++x) {
      const Tap& t = columns_[x];
      out[x] = Blend(colours[src[t.a]], colours[src[t.b]], t.weight);
    }
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
    if (y < rect_.y || y >= rect_.y + rect_.h) {
      std::fill(row, row + w, 0u);
      continue;
    }
    std::fill(row, row + rect_.x, 0u);
    std::fill(row + rect_.x + rect_.w, row + w, 0u);
    const Tap& t = rows_[y - rect_.y];
    const uint32_t* a = &stretchedRows_[t.a * rw];
    uint32_t* out = row + rect_.x;
    // Rows that need no blending are copied, which Prepare's zero weights make possible.
    if (t.weight == 0) {
      std::memcpy(out, a, rw * sizeof(uint32_t));
      continue;
    }
    const uint32_t* b = &stretchedRows_[t.b * rw];
    for (size_t x = 0; x < rw; ++x) out[x] = Blend(a[x], b[x], t.weight);
  }
}

}  // namespace host
