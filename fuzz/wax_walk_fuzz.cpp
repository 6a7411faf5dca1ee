// The frame walk, the dump's record reads and the cell decoder on any bytes. Each cell
// is decoded once, however many frames show it, and a compressed cell only when its
// picture is of a size a viewer could show: the decoders' work then follows the input.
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
constexpr int64_t kMaxPicture = 1 << 20;  // pixels of a compressed cell that is decoded
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::ByteView file(data, size);
  auto list = sprite::ListFrames(file);
  for (int32_t pCell : sprite::DistinctCells(list)) {
    auto cell = sprite::ReadCell(file, pCell);
    if (!cell) continue;
    if (cell->compression == 1 && int64_t{cell->width} * cell->height > kMaxPicture) continue;
    Sink sink;
    sink.width = cell->width;
    sink.height = cell->height;
    sprite::DecodeCellAt(file, pCell, sink);
  }
  return 0;
}
