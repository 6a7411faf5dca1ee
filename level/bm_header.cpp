#include "level/bm_header.h"

namespace level {
namespace {

constexpr int kBmHeaderSize = 32;

}  // namespace

std::optional<BmHeader> ReadBmHeader(host::ByteView file, std::string* why) {
  auto fail = [why](std::string text) -> std::optional<BmHeader> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  std::optional<host::ByteView> h = file.Exact(0, kBmHeaderSize);
  if (!h || *h->U8(0) != 'B' || *h->U8(1) != 'M' || *h->U8(2) != ' ' || *h->U8(3) != 0x1E)
    return fail("not a BM file: it does not begin with \"BM \" and the byte 0x1E");
  BmHeader header;
  header.sizeX = *h->U16(4);
  header.sizeY = *h->U16(6);
  header.compressed = *h->U16(14);
  header.multiple = header.sizeX == 1 && header.sizeY != 1;
  if (header.multiple) return header;
  if (header.sizeX == 0 || header.sizeY == 0)
    return fail("the texture is " + std::to_string(header.sizeX) + " x " +
                std::to_string(header.sizeY) + " pixels");
  if (header.compressed == 0 && !file.Holds(kBmHeaderSize, int64_t{header.sizeX} * header.sizeY))
    return fail("the " + std::to_string(header.sizeX) + " x " + std::to_string(header.sizeY) +
                " pixels run past the end of the file");
  return header;
}

bool IsPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace level
