/*
 * Builds small WAX files from the inside out: cells first, then the frames that hold the cells'
 * offsets, then the sequence, the view table and the action that lead to them. The offsets handed
 * back on the way are kept beside the finished bytes, so that a test can find a record in them.
 */
#include "support/sprite_fixtures.h"

#include <filesystem>

namespace testing_support {

std::vector<uint8_t> Pattern(size_t n, int seed) {
  std::vector<uint8_t> v(n);
  // The value wraps at 256: with seed 1 the bytes begin 1, 8, 15, and index 37 gives 260, stored
  // as 4.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + seed);
  return v;
}

int32_t AddSequenceAction(samples::WaxWriter& w, const std::array<int32_t, 32>& apFrame,
                          int actionSlot) {
  int32_t seq = w.AddSeq(apFrame);
  std::array<int32_t, 32> apSeq{};
  apSeq.fill(seq);
  w.SetAction(actionSlot, w.AddWax(apSeq));
  return seq;
}

ThreeFrameWax MakeThreeFrameWax(bool oneFrame) {
  samples::WaxWriter w;
  ThreeFrameWax f;
  f.raw = w.AddRawCell(10, 20, Pattern(200, 1));
  f.compressed = w.AddCellHeader({4, 9, 1, 300, 0, 0}, Pattern(300, 2));
  f.frames = {};
  f.frames[0] = w.AddFrame(f.raw, 5, 6, 1);
  if (!oneFrame) {
    f.frames[2] = w.AddFrame(f.compressed);
    f.frames[5] = w.AddFrame(f.raw);
  }
  f.seq = AddSequenceAction(w, f.frames, 3);
  f.bytes = w.Bytes();
  return f;
}

OddCellWax MakeOddCellWax(const std::array<int32_t, 6>& oddHeader) {
  samples::WaxWriter w;
  OddCellWax f;
  f.odd = w.AddCellHeader(oddHeader, Pattern(16, 4));
  f.good = w.AddRawCell(2, 2, {1, 2, 3, 4});
  // Slots 0, 2 and 3 stay 0, so each used frame comes after an empty slot.
  std::array<int32_t, 32> frames{};
  frames[1] = w.AddFrame(f.odd);
  frames[4] = w.AddFrame(f.good);
  AddSequenceAction(w, frames);
  f.bytes = w.Bytes();
  return f;
}

std::set<std::string> Entries(const ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  return names;
}

}  // namespace testing_support
