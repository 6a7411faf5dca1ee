// The frame walk, the dump's record reads and the cell decoder on any bytes.
#include <cstddef>
#include <cstdint>

#include "sprite/cell_decode.h"
#include "sprite/frame_walk.h"

namespace {
struct Sink : sprite::PixelSink {
  uint64_t sum = 0;
  int32_t width = 0, height = 0;
  void Plot(int32_t c, int32_t r, uint8_t colour) override {
    if (c < 0 || r < 0 || c >= width || r >= height) __builtin_trap();
    sum += colour;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::ByteView file(data, size);
  auto list = sprite::ListFrames(file);
  for (const auto& f : list.frames) {
    auto cell = sprite::ReadCell(file, f.frame.pCell);
    if (!cell) continue;
    Sink sink;
    sink.width = cell->width;
    sink.height = cell->height;
    sprite::DecodeCellAt(file, f.frame.pCell, sink);
  }
  return 0;
}
