// dfpng's description reader on any text; a description it takes is written back,
// checked and packed with a one-pixel picture for every cell.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/bm_texture.h"
#include "pictures/manifest.h"
#include "pictures/picture_check.h"
#include "pictures/wax_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pictures::Manifest m;
  try {
    m = pictures::ReadManifest(std::string(reinterpret_cast<const char*>(data), size), "m.json");
  } catch (const pictures::BadInput&) {
    return 0;
  }
  for (auto& cell : m.sprite.cells) cell.image = host::IndexedImage(1, 1);
  pictures::ApplyDefaultShifts(m);
  const std::string text = pictures::WriteManifest(m.sprite);
  if (pictures::WriteManifest(pictures::ReadManifest(text, "again.json").sprite) != text)
    __builtin_trap();
  pictures::CheckSprite(m.sprite);
  try {
    if (m.sprite.kind == pictures::Kind::kWax) pictures::PackWax(m.sprite);
    if (m.sprite.kind == pictures::Kind::kFme) pictures::PackFme(m.sprite);
    if (m.sprite.kind == pictures::Kind::kBm) pictures::PackBm(m.sprite);
  } catch (const pictures::BadInput&) {
  }
  return 0;
}
