// The BM reader on any bytes, and the WAX and FME readers on the same: whatever they
// take packs again and reads back to the same pictures.
#include <cstddef>
#include <cstdint>

#include "pictures/bm_texture.h"
#include "pictures/picture_check.h"
#include "pictures/wax_pictures.h"

namespace {

// The count is compared first because the loop indexes both cell lists by the size of a. Only
// pixels are compared after that, and a trap is something no catch below can swallow.
void SamePictures(const pictures::SpritePictures& a, const pictures::SpritePictures& b) {
  if (a.cells.size() != b.cells.size()) __builtin_trap();
  for (size_t c = 0; c < a.cells.size(); ++c)
    if (a.cells[c].image.pixels != b.cells[c].image.pixels) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const host::ByteView file(data, size);
  // Each format has its own try, so bytes that one reader rejects still reach the next. Any
  // exception other than BadInput escapes and ends the run.
  try {
    const auto texture = pictures::UnpackBm(file, "t.bm");
    const std::vector<uint8_t> packed = pictures::PackBm(texture);
    SamePictures(texture, pictures::UnpackBm(packed, "again.bm"));
  } catch (const pictures::BadInput&) {
  }
  try {
    std::vector<int64_t> offsets;
    const auto sprite = pictures::UnpackWax(file, "s.wax", &offsets);
    pictures::CheckReport report;
    // The offsets come from UnpackWax and point into the input, so this runs on the original bytes
    // before repacking; the report is not read.
    for (int64_t at : offsets) pictures::CheckCellBytes(file, at, "cell", report);
    const std::vector<uint8_t> packed = pictures::PackWax(sprite);
    SamePictures(sprite, pictures::UnpackWax(packed, "again.wax"));
  } catch (const pictures::BadInput&) {
  }
  try {
    const auto fme = pictures::UnpackFme(file, "f.fme");
    const std::vector<uint8_t> packed = pictures::PackFme(fme);
    SamePictures(fme, pictures::UnpackFme(packed, "again.fme"));
  } catch (const pictures::BadInput&) {
  }
  return 0;
}
