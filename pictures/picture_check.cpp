#include "pictures/picture_check.h"

#include <algorithm>
#include <array>
#include <set>

#include "pictures/bm_texture.h"
#include "pictures/game_palette.h"
#include "pictures/wax_pictures.h"
#include "sprite/viewer_limits.h"

namespace pictures {
namespace {

constexpr int32_t kTallestCompressed = 256;

std::string N(int64_t v) {
  return std::to_string(v);
}

// One comparison serves both ends, since a v below first wraps round to a large byte. For the
// range 1 to 31, v = 0 gives 255, more than 30, and fails; v = 31 gives 30 and passes.
bool InRange(uint8_t v, int first, int last) {
  return static_cast<uint8_t>(v - first) <= last - first;
}

// Adds the pixels in the full-bright and in the level-dependent range. A byte counter
// per position in a block of 64 pixels counts up to 255 blocks before it is added to
// the totals; the compiler turns the loop over such a block into vector instructions.
void CountRangesOf(const std::vector<uint8_t>& pixels, int64_t& fullBright,
                   int64_t& levelDependent) {
  constexpr size_t kBlock = 64, kBlocks = 255;
  const uint8_t* p = pixels.data();
  const size_t n = pixels.size();
  size_t i = 0;
  while (n - i >= kBlock) {
    std::array<uint8_t, kBlock> bright{}, level{};
    // A counter grows by at most 1 per block, so 255 blocks are the most a byte can take; a 256th
    // could wrap it to 0.
    const size_t blocks = std::min(kBlocks, (n - i) / kBlock);
    for (size_t b = 0; b < blocks; ++b, i += kBlock)
      for (size_t k = 0; k < kBlock; ++k) {
        bright[k] += InRange(p[i + k], kFullBrightFirst, kFullBrightLast);
        level[k] += InRange(p[i + k], kLevelFirst, kLevelLast);
      }
    for (size_t k = 0; k < kBlock; ++k) fullBright += bright[k], levelDependent += level[k];
  }
  for (; i < n; ++i) {
    fullBright += InRange(p[i], kFullBrightFirst, kFullBrightLast);
    levelDependent += InRange(p[i], kLevelFirst, kLevelLast);
  }
}

int FramesIn(const SeqFields& seq) {
  int n = 0;
  for (int32_t f : seq.apFrame) n += f != kEmpty;
  return n;
}

// "slot 2 is empty but slot 5 is used" for the first gap, or "".
std::string FirstGap(const Slots& slots) {
  // Empty slots after the last used one are no gap. A list with no used slot leaves -1 here, so
  // the second loop does not run.
  int lastUsed = -1;
  for (int s = 0; s < sprite::kSlots; ++s)
    if (slots[s] != kEmpty) lastUsed = s;
  for (int s = 0; s < lastUsed; ++s)
    if (slots[s] == kEmpty)
      return "slot " + N(s) + " is empty but slot " + N(lastUsed) + " is used";
  return "";
}

// Slot values index the record lists directly, so each must be kEmpty or a valid index, as
// ReadManifest ensures for a description it reads.
void CheckStructure(const SpritePictures& sprite, CheckReport& report) {
  const HeaderFields& h = sprite.header;
  if (std::string gap = FirstGap(h.apWax); !gap.empty())
    report.warnings.push_back("header.apWax: " + gap +
                              " (the game stops at the first empty action)");
  std::set<int32_t> seen;
  for (int slot = 0; slot < sprite::kSlots; ++slot) {
    const int32_t a = h.apWax[slot];
    // An action shared by several slots is reported once, under the first slot that names it.
    if (a == kEmpty || !seen.insert(a).second) continue;
    const ActionFields& action = sprite.actions[a];
    const std::string what = "action " + N(a) + " (slot " + N(slot) + ")";
    int filled = 0;
    // The set is ordered, so its ends are the smallest and largest count: views of 8, 8 and 6
    // frames give {6, 8} and "6 to 8". Empty view slots add nothing to it.
    std::set<int> counts;
    for (int32_t s : action.apSeq)
      if (s != kEmpty) ++filled, counts.insert(FramesIn(sprite.sequences[s]));
    if (filled < sprite::kSlots)
      report.warnings.push_back(what + ": only " + N(filled) +
                                " of its 32 view slots are filled (the game reads all 32)");
    if (counts.size() > 1)
      report.warnings.push_back(what + ": its views have different frame counts (" +
                                N(*counts.begin()) + " to " + N(*counts.rbegin()) + ")");
  }
  const PackOrder order = FirstUseOrder(sprite);
  for (int32_t s :
       std::vector<int32_t>(order.sequences.begin(),
                            order.sequences.begin() + static_cast<long>(order.reachedSequences)))
    if (std::string gap = FirstGap(sprite.sequences[s].apFrame); !gap.empty())
      report.warnings.push_back("sequence " + N(s) + ": apFrame " + gap);
  auto count = [&](const char* field, const std::optional<int32_t>& given, size_t distinct,
                   const char* what) {
    // A count left out of the header is not compared. The others are held against the records
    // reached from the header, not the length of the list: nCells 4 with four cells listed but
    // three reached gives a warning.
    if (given && *given != static_cast<int64_t>(distinct))
      report.warnings.push_back("header." + std::string(field) + " is " + N(*given) + ", but " +
                                N(distinct) + " distinct " + what + " are reached");
  };
  count("nSeqs", h.nSeqs, order.reachedSequences, "sequences");
  count("nFrames", h.nFrames, order.reachedFrames, "frames");
  count("nCells", h.nCells, order.reachedCells, "cells");
}

}  // namespace

// Adds to counts without clearing them, so calls for several images build up one total for
// CheckSprite.
void CountRanges(const host::IndexedImage& image, RangeCounts& counts) {
  CountRangesOf(image.pixels, counts.fullBright, counts.levelDependent);
}

CheckReport CheckSprite(const SpritePictures& sprite, const RangeCounts* counted) {
  CheckReport report;
  if (sprite.kind == Kind::kWax) CheckStructure(sprite, report);
  int64_t fullBright = 0, levelDependent = 0;
  for (size_t c = 0; c < sprite.cells.size(); ++c) {
    const CellPicture& cell = sprite.cells[c];
    const std::string what =
        (sprite.kind == Kind::kBm ? "texture (" : "cell " + N(static_cast<int64_t>(c)) + " (") +
        cell.png + ")";
    if (sprite.kind != Kind::kBm && cell.compressed && cell.image.height > kTallestCompressed)
      report.warnings.push_back(
          what + ": compressed and " + N(cell.image.height) +
          " rows tall (the DOS game crashes on compressed cells taller than 256)");
    if (sprite.kind == Kind::kWax &&
        !sprite::OnScreen(sprite::PlaceCell(cell.image.width, cell.image.height, cell.compressed)))
      report.warnings.push_back(what + ": " + N(cell.image.width) + " x " + N(cell.image.height) +
                                " pixels, which quilp shows cut at the edges of its " +
                                N(sprite::kViewerScreenWidth) + " x " +
                                N(sprite::kViewerScreenHeight) + " screen");
    if (sprite.kind == Kind::kBm && sprite.texture.transparent != kWeaponTransparent &&
        (cell.image.height & (cell.image.height - 1)) != 0)
      report.warnings.push_back(what + ": " + N(cell.image.height) +
                                " rows high, not a power of two (only weapons may be)");
    if (!counted) CountRangesOf(cell.image.pixels, fullBright, levelDependent);
  }
  if (counted) fullBright = counted->fullBright, levelDependent = counted->levelDependent;
  report.notes.push_back(N(fullBright) + " pixels in the full-bright colours 1-31, " +
                         N(levelDependent) + " in the level-dependent colours 208-254");
  return report;
}

void CheckCellBytes(const host::ByteView& file, int64_t pCell, const std::string& what,
                    CheckReport& report) {
  auto cell = sprite::ReadCell(file, pCell);
  if (!cell || cell->compression != 1 || cell->width <= 0) return;
  const int64_t bodyStart = pCell + sprite::Cell::kSize;
  const int64_t table = int64_t{4} * cell->width;
  int64_t dataLength = int64_t{cell->size} - table;
  // A first entry equal to header plus table means the offsets start at the cell's header; size is
  // then taken to include the header too.
  if (file.I32(bodyStart) == sprite::Cell::kSize + table) dataLength -= sprite::Cell::kSize;
  const int64_t dataStart = bodyStart + table;
  // Must come before the loop, which dereferences table entries and reads data bytes without
  // further checks against the file.
  if (dataLength < 0 || !file.Holds(bodyStart, table) || !file.Holds(dataStart, dataLength)) {
    report.warnings.push_back(what + ": its column table and data (size " + N(cell->size) +
                              ") reach past its end or the end of the file");
    return;
  }
  // Offsets are taken relative to the first entry, so both ways of counting them come out alike.
  // Entries 100 and 140 put column 0 at 0 to 40 and column 1 from 40 to dataLength.
  const int64_t base = *file.I32(bodyStart);
  for (int32_t col = 0; col < cell->width; ++col) {
    const int64_t start = *file.I32(bodyStart + 4 * col) - base;
    const int64_t end =
        col + 1 < cell->width ? *file.I32(bodyStart + 4 * (col + 1)) - base : dataLength;
    if (start < 0 || end < start || end > dataLength) {
      report.warnings.push_back(what + ": column " + N(col) +
                                "'s table entry points outside the cell's data");
      return;
    }
    int64_t rows = 0;
    for (int64_t pos = start; pos < end;) {
      const uint8_t control = file.data()[dataStart + pos++];
      // Below 128 the control byte is followed by that many pixel bytes, one per row; from 128 on
      // it stands for control - 128 rows with no bytes of their own. The bytes 3, a, b, c, 130
      // make 3 + 2 = 5 rows.
      if (control < 128) {
        pos += control;
        rows += control;
        if (pos > end) {
          report.warnings.push_back(what + ": column " + N(col) + " decodes past its end");
          return;
        }
      } else {
        rows += control - 128;
      }
    }
    if (rows > cell->height) {
      report.warnings.push_back(what + ": column " + N(col) + " decodes to " + N(rows) +
                                " rows, more than its height " + N(cell->height));
      return;
    }
  }
}

void CheckViewerIndex(const host::ByteView& file, CheckReport& report) {
  if (auto beyond = sprite::BeyondViewerIndex(file))
    report.warnings.push_back(sprite::DescribeBeyondViewerIndex(*beyond));
}

}  // namespace pictures
