#include "wad/patch_picture.h"

#include <string>
#include <unordered_map>

#include "wad/picture_error.h"

namespace wad {
namespace {

constexpr int kPatchHeaderSize = 8;
constexpr uint8_t kColumnEnd = 0xFF;

}  // namespace

PatchPicture ReadPatch(const host::ByteView& lump, std::string_view name) {
  const std::string lumpName(name);
  auto header = lump.Exact(0, kPatchHeaderSize);
  if (!header)
    throw PictureError(lumpName, "a patch needs its 8-byte header, the lump holds " +
                                     std::to_string(lump.size()) + " bytes");
  PatchPicture patch;
  patch.width = *header->I16(0);
  patch.height = *header->I16(2);
  if (patch.width < 0 || patch.height < 0)
    throw PictureError(lumpName, "the patch is " + std::to_string(patch.width) + " x " +
                                     std::to_string(patch.height) + " pixels");
  auto offsets = lump.Exact(kPatchHeaderSize, int64_t{patch.width} * 4);
  if (!offsets)
    throw PictureError(lumpName, "the offsets of its " + std::to_string(patch.width) +
                                     " columns run past the end of the lump of " +
                                     std::to_string(lump.size()) + " bytes");
  patch.columns.resize(static_cast<size_t>(patch.width));
  // Columns that start at one offset are read once. The others lie apart in every
  // patch a tool writes, so together they take no more bytes than the lump has; more
  // means columns read over each other, which would let a small lump claim pixels
  // without end.
  std::unordered_map<uint32_t, PatchPicture::Column> read;
  int64_t scanned = 0;
  for (int32_t x = 0; x < patch.width; ++x) {
    const uint32_t start = *offsets->U32(int64_t{x} * 4);
    if (auto it = read.find(start); it != read.end()) {
      patch.columns[x] = it->second;
      continue;
    }
    const std::string column = "column " + std::to_string(x);
    if (!lump.Holds(start, 1))
      throw PictureError(lumpName, column + " starts at offset " + std::to_string(start) +
                                       ", outside the lump of " + std::to_string(lump.size()) +
                                       " bytes");
    PatchPicture::Column& col = patch.columns[x];
    col.first = static_cast<uint32_t>(patch.posts.size());
    int64_t at = start;
    for (;;) {
      auto top = lump.U8(at);
      if (!top)
        throw PictureError(lumpName,
                           column + " runs past the end of the lump without its end byte");
      if (*top == kColumnEnd) break;
      auto length = lump.U8(at + 1);
      auto pixels = length ? lump.Exact(at + 3, *length) : std::nullopt;
      if (!pixels)
        throw PictureError(lumpName, column + ": the post at offset " + std::to_string(at) +
                                         " runs past the end of the lump");
      if (*top + *length > patch.height)
        throw PictureError(lumpName, column + ": the post of rows " + std::to_string(*top) +
                                         " to " + std::to_string(*top + *length - 1) +
                                         " runs past the column's " + std::to_string(patch.height) +
                                         " rows");
      patch.posts.push_back({*top, *length, static_cast<uint32_t>(patch.pixels.size())});
      patch.pixels.insert(patch.pixels.end(), pixels->data(), pixels->data() + *length);
      at += 4 + int64_t{*length};
      if (scanned + (at - start) > static_cast<int64_t>(lump.size()))
        throw PictureError(lumpName, column +
                                         " reads bytes of other columns: the columns together "
                                         "run past the lump's " +
                                         std::to_string(lump.size()) + " bytes");
    }
    scanned += at + 1 - start;
    col.count = static_cast<uint32_t>(patch.posts.size()) - col.first;
    read.emplace(start, col);
  }
  return patch;
}

}  // namespace wad
