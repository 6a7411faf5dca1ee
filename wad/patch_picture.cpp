#include "wad/patch_picture.h"

#include <algorithm>
#include <string>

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
  std::vector<uint64_t> starts(static_cast<size_t>(patch.width));  // offset << 32 | column
  for (int32_t x = 0; x < patch.width; ++x)
    starts[static_cast<size_t>(x)] = uint64_t{*offsets->U32(int64_t{x} * 4)} << 32 | uint32_t(x);
  std::sort(starts.begin(), starts.end());
  patch.pixels.reserve(lump.size());
  int64_t scanned = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    const uint32_t start = static_cast<uint32_t>(starts[i] >> 32);
    const uint32_t x = static_cast<uint32_t>(starts[i]);
    PatchPicture::Column& col = patch.columns[x];
    if (i > 0 && starts[i - 1] >> 32 == start) {
      col = patch.columns[static_cast<uint32_t>(starts[i - 1])];
      continue;
    }
    auto column = [x] { return "column " + std::to_string(x); };
    if (!lump.Holds(start, 1))
      throw PictureError(lumpName, column() + " starts at offset " + std::to_string(start) +
                                       ", outside the lump of " + std::to_string(lump.size()) +
                                       " bytes");
    col.first = static_cast<uint32_t>(patch.posts.size());
    int64_t at = start;
    for (;;) {
      auto top = lump.U8(at);
      if (!top)
        throw PictureError(lumpName,
                           column() + " runs past the end of the lump without its end byte");
      if (*top == kColumnEnd) break;
      auto length = lump.U8(at + 1);
      auto pixels = length ? lump.Exact(at + 3, *length) : std::nullopt;
      if (!pixels)
        throw PictureError(lumpName, column() + ": the post at offset " + std::to_string(at) +
                                         " runs past the end of the lump");
      if (*top + *length > patch.height)
        throw PictureError(lumpName, column() + ": the post of rows " + std::to_string(*top) +
                                         " to " + std::to_string(*top + *length - 1) +
                                         " runs past the column's " + std::to_string(patch.height) +
                                         " rows");
      at += 4 + int64_t{*length};
      if (scanned + (at - start) > static_cast<int64_t>(lump.size()))
        throw PictureError(lumpName, column() +
                                         " reads bytes of other columns: the columns together "
                                         "run past the lump's " +
                                         std::to_string(lump.size()) + " bytes");
      patch.posts.push_back({*top, *length, static_cast<uint32_t>(patch.pixels.size())});
      patch.pixels.insert(patch.pixels.end(), pixels->data(), pixels->data() + *length);
    }
    scanned += at + 1 - start;
    col.count = static_cast<uint32_t>(patch.posts.size()) - col.first;
  }
  return patch;
}

}  // namespace wad
