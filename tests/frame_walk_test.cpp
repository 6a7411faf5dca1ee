/*
 * Checks which frames the walk over a sprite file visits, and in what order. Files are built in
 * memory with a writer, from cells up through frames, sequences and action records, because each
 * record stores the offset of one added before it. The walk's list is then compared with those
 * offsets, or with the record at which it had to stop.
 */
#include "sprite/frame_walk.h"

#include <gtest/gtest.h>

#include "tools/samples/wax_writer.h"

namespace {

using samples::WaxWriter;

// Keeps the order of visits and any repeats, so a test can tell a frame visited twice from one
// visited once.
std::vector<int32_t> VisitedOffsets(const std::vector<uint8_t>& bytes) {
  std::vector<int32_t> offsets;
  for (const auto& f : sprite::ListFrames(bytes).frames) offsets.push_back(f.offset);
  return offsets;
}

TEST(FrameWalk, NoActionVisitsNothing) {
  WaxWriter w;
  EXPECT_TRUE(VisitedOffsets(w.Bytes()).empty());
}

TEST(FrameWalk, RepeatsWithinAnActionAreVisitedOnce) {
  WaxWriter w;
  int32_t cell = w.AddRawCell(1, 1, {7});
  // Both frames use one cell but are separate records, so they have different offsets and count as
  // two.
  int32_t f1 = w.AddFrame(cell), f2 = w.AddFrame(cell);
  std::array<int32_t, 32> a{}, b{};
  a[0] = f1;
  b[3] = f2;  // empty slots before and after a used one
  int32_t seqA = w.AddSeq(a), seqB = w.AddSeq(b);
  std::array<int32_t, 32> slots{};
  for (int s = 0; s < 32; ++s) slots[s] = (s % 2 == 0) ? seqA : seqB;  // A, B, A, B ...
  w.SetAction(0, w.AddWax(slots));
  std::array<int32_t, 32> same{};
  same.fill(seqB);
  w.SetAction(5, w.AddWax(same));
  // Action 0 visits A then B; action 5 visits B again: no deduplication across actions.
  EXPECT_EQ(VisitedOffsets(w.Bytes()), (std::vector<int32_t>{f1, f2, f2}));
}

TEST(FrameWalk, ZeroSequenceSlotIsEmpty) {
  WaxWriter w;
  int32_t cell = w.AddRawCell(1, 1, {7});
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(cell);
  int32_t seq = w.AddSeq(frames);
  std::array<int32_t, 32> slots{};
  slots[4] = seq;  // every other slot holds 0
  w.SetAction(0, w.AddWax(slots));
  EXPECT_EQ(VisitedOffsets(w.Bytes()).size(), 1u);
}

TEST(FrameWalk, RecordsOutsideTheFileStopTheWalk) {
  struct Case {
    int32_t actionOffset;
    sprite::RecordKind kind;
  };
  WaxWriter base;
  // A negative offset and a huge one miss the file altogether. Offset 100 lies inside it, but too
  // near the end for a whole record.
  for (const Case& c : {Case{-4, sprite::RecordKind::kWax}, Case{1 << 30, sprite::RecordKind::kWax},
                        Case{100, sprite::RecordKind::kWax}}) {
    WaxWriter w;
    w.SetAction(0, c.actionOffset);
    auto list = sprite::ListFrames(w.Bytes());
    ASSERT_TRUE(list.outside.has_value());
    EXPECT_EQ(list.outside->kind, c.kind);
    EXPECT_EQ(list.outside->offset, c.actionOffset);
  }
  // With 100 bytes even the file header does not fit, so the walk stops before it looks at an
  // action.
  std::vector<uint8_t> shortFile(100, 0);
  EXPECT_EQ(sprite::ListFrames(shortFile).outside->kind, sprite::RecordKind::kWaxHeader);
}

TEST(FrameWalk, GeneratedFilesAreWalkedWhole) {
  for (uint32_t seed = 1; seed < 50; ++seed) {
    // The generator keeps its own count of the frames to be visited, which the walk must reach.
    auto wax = samples::GenerateWax(seed);
    auto list = sprite::ListFrames(wax.bytes);
    EXPECT_FALSE(list.outside.has_value()) << seed;
    EXPECT_EQ(static_cast<int>(list.frames.size()), wax.framesVisited) << seed;
  }
}

}  // namespace
