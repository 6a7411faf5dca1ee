#include "sprite/cell_encode.h"

#include "host/core/byte_reader.h"

namespace sprite {

std::vector<uint8_t> EncodeColumn(std::span<const uint8_t> pixels) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < pixels.size()) {
    size_t j = i;
    if (pixels[i] == 0) {
      while (j < pixels.size() && pixels[j] == 0 && j - i < 127) ++j;
      out.push_back(static_cast<uint8_t>(128 + (j - i)));
    } else {
      while (j < pixels.size() && pixels[j] != 0 && j - i < 127) ++j;
      out.push_back(static_cast<uint8_t>(j - i));
      out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i),
                 pixels.begin() + static_cast<std::ptrdiff_t>(j));
    }
    i = j;
  }
  return out;
}

std::vector<uint8_t> EncodeCell(const Cell& fields, std::span<const uint8_t> pixels) {
  if (fields.width < 0 || fields.height < 0 ||
      pixels.size() != static_cast<size_t>(fields.width) * static_cast<size_t>(fields.height) ||
      (fields.compression != 0 && fields.compression != 1))
    return {};
  const size_t height = static_cast<size_t>(fields.height);
  std::vector<uint8_t> out;
  auto header = [&](int32_t size) {
    for (int32_t v :
         {fields.width, fields.height, fields.compression, size, fields.aOffsets, fields.pad1})
      host::PutI32(out, v);
  };
  if (fields.compression == 0) {
    out.reserve(Cell::kSize + pixels.size());
    header(fields.size);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
  const size_t tableEnd = Cell::kSize + 4 * static_cast<size_t>(fields.width);
  out.reserve(tableEnd + pixels.size() + pixels.size() / 64 +
              2 * static_cast<size_t>(fields.width));
  header(0);
  out.resize(tableEnd);
  for (int32_t col = 0; col < fields.width; ++col) {
    host::StoreU32(out.data() + Cell::kSize + 4 * static_cast<size_t>(col),
                   static_cast<uint32_t>(out.size()));
    const auto column = EncodeColumn(pixels.subspan(static_cast<size_t>(col) * height, height));
    out.insert(out.end(), column.begin(), column.end());
  }
  host::StoreU32(out.data() + 12, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace sprite
