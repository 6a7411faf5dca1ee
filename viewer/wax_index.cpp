#include "viewer/wax_index.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "host/core/nearest_even.h"
#include "sprite/wax_records.h"

namespace viewer {

namespace {

// The records as laid out in the file; the walk finds their fields by these offsets.
static_assert(sizeof(sprite::WaxHeader) == sprite::WaxHeader::kSize);
static_assert(sizeof(sprite::Wax) == sprite::Wax::kSize);
static_assert(sizeof(sprite::Seq) == sprite::Seq::kSize);
static_assert(sizeof(sprite::Frame) == sprite::Frame::kSize);

// A field's distance from its record's start, counted in longs.
constexpr int64_t Longs(size_t fieldOffset) {
  return static_cast<int64_t>(fieldOffset / 4);
}

constexpr int64_t kApWax = Longs(offsetof(sprite::WaxHeader, apWax));
constexpr int64_t kApSeq = Longs(offsetof(sprite::Wax, apSeq));
constexpr int64_t kApFrame = Longs(offsetof(sprite::Seq, apFrame));
constexpr int64_t kXShift = Longs(offsetof(sprite::Frame, xShift));
constexpr int64_t kYShift = Longs(offsetof(sprite::Frame, yShift));
constexpr int64_t kFlip = Longs(offsetof(sprite::Frame, flip));
constexpr int64_t kPCell = Longs(offsetof(sprite::Frame, pCell));
constexpr int kVersion = Longs(offsetof(sprite::WaxHeader, version));
constexpr int kNSeqs = Longs(offsetof(sprite::WaxHeader, nSeqs));
constexpr int kNFrames = Longs(offsetof(sprite::WaxHeader, nFrames));
constexpr int kNCells = Longs(offsetof(sprite::WaxHeader, nCells));

}  // namespace

std::vector<int32_t> LoadFileLongs(const host::ByteView& firstBytes) {
  std::vector<int32_t> longs(kFileLongsEntries, 0);
  for (int k = 0; k < kFileLongsLoaded; ++k)
    if (auto v = firstBytes.I32(int64_t{4} * k)) longs[k] = *v;
  // A file that ends inside a long gives that long's present bytes, the rest 0.
  const int64_t whole = static_cast<int64_t>(firstBytes.size() / 4);
  if (whole < kFileLongsLoaded && firstBytes.size() % 4 != 0) {
    uint8_t last[4] = {0, 0, 0, 0};
    for (size_t b = 0; b < firstBytes.size() % 4; ++b) last[b] = firstBytes.data()[4 * whole + b];
    longs[whole] = host::LoadI32(last);
  }
  return longs;
}

bool IndexWax(QuilpState& state, const std::vector<int32_t>& fileLongs, std::string* limit) {
  auto exceeded = [limit](const std::string& what) {
    if (limit) *limit = what;
    return false;
  };
  const std::string outside =
      "a record it reaches lies outside the viewer's copy of the file (offsets 0 to 64764)";
  // Entry k of fileLongs, or nothing outside 1 to 16192.
  auto entry = [&fileLongs](int64_t k) -> std::optional<int32_t> {
    if (k < 1 || k > static_cast<int64_t>(fileLongs.size())) return std::nullopt;
    return fileLongs[k - 1];
  };
  for (int i : {kVersion, kNSeqs, kNFrames, kNCells})
    state.headerLongs[i] = entry(i + 1).value_or(0);
  const int64_t nFrames = state.nFrames();
  if (nFrames <= 0)
    return exceeded("its header's nFrames is " + std::to_string(nFrames) +
                    "; the viewer's tables need 1 or more");
  const size_t listLimit = static_cast<size_t>(nFrames) + 1;
  const std::string tables =
      " than the viewer's tables hold (nFrames + 1 = " + std::to_string(listLimit) + ")";

  for (int a = 1; a <= kActionSlots; ++a)
    state.actionOffsets[a - 1] = entry(a + kApWax).value_or(0);
  // The first action counts even when its offset is 0; counting stops at the first
  // zero entry after it.
  state.actionCount = 1;
  while (state.actionCount < kActionSlots && state.actionOffsets[state.actionCount] != 0)
    ++state.actionCount;

  state.seqOffsets.assign(state.actionCount, {});
  for (int w = 1; w <= state.actionCount; ++w) {
    for (int s = 1; s <= kSeqSlots; ++s) {
      // Slot s of the action's apSeq: the offset made an entry in floating point.
      auto v = entry(host::NearestEven(s + state.actionOffsets[w - 1] / 4.0 + kApSeq));
      if (!v) return exceeded(outside);
      state.seqOffsets[w - 1][s - 1] = *v;
    }
  }

  state.uniqueSeqs.clear();
  for (const auto& row : state.seqOffsets) {
    for (int32_t offset : row) {
      if (std::find(state.uniqueSeqs.begin(), state.uniqueSeqs.end(), offset) !=
          state.uniqueSeqs.end())
        continue;
      if (state.uniqueSeqs.size() == listLimit)
        return exceeded("its actions list more distinct sequences" + tables);
      state.uniqueSeqs.push_back(offset);
    }
  }

  state.frameOffsets.clear();
  for (int32_t seq : state.uniqueSeqs) {
    // The entry of the sequence's first apFrame slot.
    const int64_t k = host::NearestEven(seq / 4.0 + kApFrame + 1);
    for (int e = 0; e < kFrameSlots; ++e) {
      auto v = entry(k + e);
      if (!v) return exceeded(outside);
      if (*v <= 0) continue;
      if (state.frameOffsets.size() == listLimit)
        return exceeded("its sequences list more frames (a frame in two sequences counting twice)" +
                        tables);
      state.frameOffsets.push_back(*v);
    }
  }

  // Frames beyond those collected have the offset 0 and read the file header.
  state.headerFrame = {state.headerLongs[kXShift], state.headerLongs[kYShift],
                       state.headerLongs[kFlip], state.headerLongs[kPCell]};
  const size_t shown = std::min(state.frameOffsets.size(), static_cast<size_t>(nFrames));
  state.frameTable.assign(shown, {});
  for (size_t f = 0; f < shown; ++f) {
    const int64_t k =
        host::NearestEven(state.frameOffsets[f] / 4.0 + 1);  // the record's first long
    auto xShift = entry(k + kXShift), yShift = entry(k + kYShift), flip = entry(k + kFlip),
         pCell = entry(k + kPCell);
    if (!xShift || !yShift || !flip || !pCell) return exceeded(outside);
    state.frameTable[f] = {*xShift, *yShift, *flip, *pCell};
  }
  state.currentFrame = 1;
  return true;
}

}  // namespace viewer
