// A patch, DOOM's picture format (little-endian):
//
//   0   int16 width, height
//   4   int16 left offset, top offset    where a sprite is drawn; unused in textures
//   8   uint32 column offsets[width], from the lump's start
//
// A column is a run of posts, ended by the byte 0xFF where a post would begin:
//
//   top row (byte), length (byte), a pad byte, length pixels, a pad byte
//
// Rows that no post covers are transparent. Posts need not come in order of rows; the
// game draws each at its own top row.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/byte_reader.h"

namespace wad {

struct PatchPost {
  int32_t top = 0, length = 0;
  uint32_t pixels = 0;  // where its pixels start in PatchPicture::pixels
};

struct PatchPicture {
  int32_t width = 0, height = 0;
  // Column x's posts are posts[columns[x].first] to posts[columns[x].first +
  // columns[x].count - 1]; columns that share their bytes in the lump share posts.
  struct Column {
    uint32_t first = 0, count = 0;
  };
  std::vector<Column> columns;
  std::vector<PatchPost> posts;
  std::vector<uint8_t> pixels;  // palette indices of every post, one after the other
};

// The patch of lump name (for messages). Throws PictureError for a negative width or
// height, column offsets that run past the lump, a column that starts outside it or is
// not ended before its end, and a post that runs past the bottom of its column.
PatchPicture ReadPatch(const host::ByteView& lump, std::string_view name);

}  // namespace wad
