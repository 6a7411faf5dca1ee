// What the game needs of a sprite or texture, beyond what the file format allows:
// warnings (never failures) each naming the record it means, and notes on the pixels
// that use colour ranges the game treats specially.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "pictures/sprite_pictures.h"

namespace pictures {

struct CheckReport {
  std::vector<std::string> warnings;
  std::vector<std::string> notes;
};

// The checks of the records and pictures:
// - an action with fewer than 32 view slots filled (the game reads all 32);
// - empty action slots before used ones, empty frame slots before used ones;
// - views of one action whose sequences hold different numbers of frames;
// - header counts that differ from the distinct records reached;
// - a compressed cell taller than 256 rows (the DOS game crashes on it);
// - a BM whose height is not a power of two, unless it is a weapon;
// - a cell of a WAX that the viewer quilp cannot show whole on its 320 × 200 screen;
// notes: pixels in the full-bright range and in the level-dependent range.
// The pixels are counted from the cells' pictures, or given as counted when the
// pictures were freed before the check (their sizes must still be set).
struct RangeCounts {
  int64_t fullBright = 0, levelDependent = 0;
};
void CountRanges(const host::IndexedImage& image, RangeCounts& counts);
CheckReport CheckSprite(const SpritePictures& sprite, const RangeCounts* counted = nullptr);

// A compressed cell of a file whose column table or column data reaches past the
// cell's end, or whose columns decode to more rows than its height; what names it.
void CheckCellBytes(const host::ByteView& file, int64_t pCell, const std::string& what,
                    CheckReport& report);

// A WAX file whose structure reaches beyond the first 32000 bytes, which the viewer
// quilp indexes: it does not show the frames reached through such a record as they are.
void CheckViewerIndex(const host::ByteView& file, CheckReport& report);

}  // namespace pictures
