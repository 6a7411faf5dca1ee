// What the viewer quilp can show of a WAX file. It indexes the structure from a copy
// of the file's first 32000 bytes, where records that lie beyond read as zeros, and
// draws each cell centred on its 320 × 200 screen, cut at the screen's edges. Here so
// that the viewer and the tools that make sprites agree on what it shows whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/core/byte_reader.h"
#include "sprite/frame_walk.h"

namespace sprite {

constexpr int64_t kViewerIndexedBytes = 32000;
constexpr int32_t kViewerScreenWidth = 320;
constexpr int32_t kViewerScreenHeight = 200;

// Where the viewer puts a cell of width × height (both above 0). Columns 1 to width lie
// at x = originX + 1 to originX + width. A raw cell's rows lie at y = originY + 1 to
// originY + height, its bottom row lowest; a compressed cell's bottom row lies at
// y = originY and its columns go up from there. left to bottom is the rectangle
// covered, inclusive.
struct ViewerPlacement {
  int32_t originX, originY;
  int64_t left, right, top, bottom;
};
ViewerPlacement PlaceCell(int32_t width, int32_t height, bool compressed);
// True when the rectangle lies wholly on the screen.
bool OnScreen(const ViewerPlacement& placement);

// The first record that the frame walk reaches whose fields the viewer's index reads
// (a Wax record's apSeq, a Seq record's apFrame, a Frame record's first four fields)
// and that reaches beyond the first 32000 bytes; nothing when the structure lies
// within them.
std::optional<OutsideRecord> BeyondViewerIndex(const host::ByteView& file);
// "the Seq record at offset 33000 reaches beyond the first 32000 bytes, which quilp
// indexes: it does not show the frames reached through it as they are"
std::string DescribeBeyondViewerIndex(const OutsideRecord& record);

}  // namespace sprite
