/*
 * Builds a cell's bytes at the end of a growing vector. AppendCell checks the fields before it
 * writes, then either fills the room made by AppendRawCellRoom or lays down header, offset table
 * and packed columns in that order. The table entries and the total size depend on the packed
 * lengths, so they are stored afterwards into space already reserved.
 */
#include "sprite/cell_encode.h"

#include <algorithm>
#include <cstring>

#include "host/core/byte_reader.h"

namespace sprite {

namespace {

void AppendColumn(std::span<const uint8_t> pixels, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < pixels.size()) {
    size_t j = i;
    // Each turn takes at least one pixel, so no run has length 0. A column 5, 5, 0, 0, 0, 9
    // becomes 2, 5, 5, 131, 1, 9, and 200 zeros become 255, 201.
    if (pixels[i] == 0) {
      while (j < pixels.size() && pixels[j] == 0 && j - i < 127) ++j;
      out.push_back(static_cast<uint8_t>(128 + (j - i)));
    } else {
      const size_t most = std::min<size_t>(127, pixels.size() - i);
      const void* zero = std::memchr(pixels.data() + i, 0, most);
      j = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - pixels.data()) : i + most;
      out.push_back(static_cast<uint8_t>(j - i));
      out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i),
                 pixels.begin() + static_cast<std::ptrdiff_t>(j));
    }
    i = j;
  }
}

void PutHeader(const Cell& fields, std::vector<uint8_t>& out) {
  for (int32_t v :
       {fields.width, fields.height, fields.compression, fields.size, fields.aOffsets, fields.pad1})
    host::PutI32(out, v);
}

}  // namespace

std::vector<uint8_t> EncodeColumn(std::span<const uint8_t> pixels) {
  std::vector<uint8_t> out;
  AppendColumn(pixels, out);
  return out;
}

uint8_t* AppendRawCellRoom(const Cell& fields, std::vector<uint8_t>& out) {
  if (fields.width < 0 || fields.height < 0 || fields.compression != 0) return nullptr;
  PutHeader(fields, out);
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(fields.width) * static_cast<size_t>(fields.height));
  // The pointer holds only until out grows again.
  return out.data() + at;
}

// pixels must not point into out, whose storage can move while the cell is being appended.
bool AppendCell(const Cell& fields, std::span<const uint8_t> pixels, std::vector<uint8_t>& out) {
  if (fields.width < 0 || fields.height < 0 ||
      pixels.size() != static_cast<size_t>(fields.width) * static_cast<size_t>(fields.height) ||
      (fields.compression != 0 && fields.compression != 1))
    return false;
  if (fields.compression == 0) {
    std::copy(pixels.begin(), pixels.end(), AppendRawCellRoom(fields, out));
    return true;
  }
  const size_t height = static_cast<size_t>(fields.height);
  const size_t start = out.size();
  PutHeader(fields, out);
  const size_t tableStart = out.size();
  out.resize(tableStart + 4 * static_cast<size_t>(fields.width));
  for (int32_t col = 0; col < fields.width; ++col) {
    // The address is taken from out.data() anew for each column, since AppendColumn may have moved
    // the storage. With width 2 the first entry is 32; if that column packs to 3 bytes, the second
    // is 35.
    host::StoreU32(out.data() + tableStart + 4 * static_cast<size_t>(col),
                   static_cast<uint32_t>(out.size() - start));
    AppendColumn(pixels.subspan(static_cast<size_t>(col) * height, height), out);
  }
  // Replaces the size that PutHeader copied from fields; it follows three 4-byte values, hence
  // offset 12.
  host::StoreU32(out.data() + start + 12, static_cast<uint32_t>(out.size() - start));
  return true;
}

// An empty result can only mean refusal, because even a cell without pixels has its header.
std::vector<uint8_t> EncodeCell(const Cell& fields, std::span<const uint8_t> pixels) {
  std::vector<uint8_t> out;
  if (!AppendCell(fields, pixels, out)) return {};
  return out;
}

}  // namespace sprite
