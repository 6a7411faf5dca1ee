// The viewer's start-up: the command tail, the in-memory copy of the WAX file and the
// indexing walk with its rounding, frame order and table limits.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sprite/wax_records.h"
#include "tools/samples/wax_writer.h"
#include "viewer/command_tail.h"
#include "viewer/viewer_state.h"
#include "viewer/wax_index.h"

namespace {

using samples::WaxWriter;
using viewer::QuilpState;

std::array<int32_t, 32> Slots(std::initializer_list<int32_t> values) {
  std::array<int32_t, 32> slots{};
  std::copy(values.begin(), values.end(), slots.begin());
  return slots;
}

std::array<int32_t, 32> AllSlots(int32_t value) {
  std::array<int32_t, 32> slots{};
  slots.fill(value);
  return slots;
}

// Indexes bytes as the program does; the state, or a failed test when a limit stops it.
bool Index(const std::vector<uint8_t>& bytes, QuilpState& state, std::string* limit = nullptr) {
  std::vector<uint8_t> first(bytes.begin(),
                             bytes.begin() + std::min<size_t>(bytes.size(), viewer::kFileBytes));
  return viewer::IndexWax(state, viewer::LoadFileLongs(host::ByteView(first)), limit);
}

void SetNFrames(WaxWriter& w, int32_t n) {
  w.SetHeaderField(2, n);
}

// A one-pixel raw cell, padded so that the records after it start at a multiple of 4
// as they do in the game's files.
int32_t AddCell(WaxWriter& w) {
  int32_t at = w.AddRawCell(1, 1, {9});
  w.AddBytes({0, 0, 0});
  return at;
}

TEST(CommandTail, IsJoinedTrimmedAtTheFrontAndUpperCased) {
  struct Case {
    std::vector<const char*> args;
    const char* name;
  };
  const Case cases[] = {
      {{}, ""},
      {{"  sprite.wax"}, "SPRITE.WAX"},
      {{"dir/Sub\\bossk.wax"}, "DIR/SUB\\BOSSK.WAX"},
      {{"two", "words"}, "TWO WORDS"},
      {{"", "late.wax"}, "LATE.WAX"},
      {{"trail.wax  "}, "TRAIL.WAX  "},
      {{"cut\rhere"}, "CUT"},
      {{"\xe9t\xe9.wax"}, "\xe9T\xe9.WAX"},  // only a to z change
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"quilp"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(viewer::CommandTail(static_cast<int>(argv.size()), argv.data()), c.name);
  }
}

TEST(FileLongs, HoldTheFirst32000BytesAndZerosAfterThem) {
  std::vector<uint8_t> bytes(32010, 0);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  auto longs = viewer::LoadFileLongs(host::ByteView(bytes.data(), 32000));
  ASSERT_EQ(longs.size(), 16192u);
  EXPECT_EQ(longs[0], static_cast<int32_t>(host::LoadU32(bytes.data())));
  EXPECT_EQ(longs[7999], static_cast<int32_t>(host::LoadU32(bytes.data() + 31996)));
  for (size_t k = 8000; k < longs.size(); ++k) ASSERT_EQ(longs[k], 0) << k;

  // A file that ends inside a long: its present bytes, the rest read as 0.
  const std::vector<uint8_t> shortFile = {1, 2, 3, 4, 5, 6};
  longs = viewer::LoadFileLongs(host::ByteView(shortFile));
  EXPECT_EQ(longs[0], 0x04030201);
  EXPECT_EQ(longs[1], 0x0605);
  EXPECT_EQ(longs[2], 0);
}

// Two actions, the second sharing a sequence with the first; a frame that two
// sequences share; views that repeat sequences; empty frame slots between used ones.
TEST(IndexWax, ListsFramesInDisplayOrder) {
  WaxWriter w;
  int32_t cell = AddCell(w);
  int32_t f1 = w.AddFrame(cell, 1), f2 = w.AddFrame(cell, 2), f3 = w.AddFrame(cell, 3),
          f4 = w.AddFrame(cell, 4);
  int32_t seqA = w.AddSeq(Slots({0, f1, 0, f2}));
  int32_t seqB = w.AddSeq(Slots({f3, f1}));
  int32_t seqC = w.AddSeq(Slots({0, 0, 0, 0, 0, f4}));
  std::array<int32_t, 32> views1{};
  for (int s = 0; s < 32; ++s) views1[s] = s % 2 ? seqA : seqB;  // B, A, B, A ...
  std::array<int32_t, 32> views2 = AllSlots(seqC);
  views2[7] = seqA;  // shared with action 1: contributes nothing new
  w.SetAction(0, w.AddWax(views1));
  w.SetAction(1, w.AddWax(views2));
  SetNFrames(w, 6);

  QuilpState state;
  ASSERT_TRUE(Index(w.Bytes(), state));
  EXPECT_EQ(state.actionCount, 2);
  EXPECT_EQ(state.uniqueSeqs, (std::vector<int32_t>{seqB, seqA, seqC}));
  EXPECT_EQ(state.frameOffsets, (std::vector<int32_t>{f3, f1, f1, f2, f4}));
  ASSERT_EQ(state.frameTable.size(), 5u);
  EXPECT_EQ(state.frameTable[0].xShift, 3);
  EXPECT_EQ(state.frameTable[2].xShift, 1);
  EXPECT_EQ(state.frameTable[4].pCell, cell);
  EXPECT_EQ(state.headerLongs[2], 6);
}

TEST(IndexWax, ActionsStopAtTheFirstEmptySlot) {
  WaxWriter w;
  int32_t cell = AddCell(w);
  int32_t seq1 = w.AddSeq(Slots({w.AddFrame(cell, 1)}));
  int32_t seq3 = w.AddSeq(Slots({w.AddFrame(cell, 3)}));
  w.SetAction(0, w.AddWax(AllSlots(seq1)));
  w.SetAction(2, w.AddWax(AllSlots(seq3)));  // after the gap: never reached
  SetNFrames(w, 2);
  QuilpState state;
  ASSERT_TRUE(Index(w.Bytes(), state));
  EXPECT_EQ(state.actionCount, 1);
  EXPECT_EQ(state.uniqueSeqs, (std::vector<int32_t>{seq1}));
  EXPECT_EQ(state.frameOffsets.size(), 1u);

  // All 32 slots set: 32 actions, and no slot past the table is looked at.
  WaxWriter full;
  int32_t wax = full.AddWax(AllSlots(full.AddSeq(Slots({}))));
  for (int a = 0; a < 32; ++a) full.SetAction(a, wax);
  SetNFrames(full, 1);
  ASSERT_TRUE(Index(full.Bytes(), state));
  EXPECT_EQ(state.actionCount, 32);
}

// Frames past those collected have the offset 0 and so read the file header as their
// record: their cell offset is the header's nCells.
TEST(IndexWax, FramesBeyondThoseCollectedReadTheHeader) {
  WaxWriter w;
  int32_t cell = AddCell(w);
  w.SetAction(0, w.AddWax(AllSlots(w.AddSeq(Slots({w.AddFrame(cell)})))));
  SetNFrames(w, 4);
  w.SetHeaderField(3, 1234);
  QuilpState state;
  ASSERT_TRUE(Index(w.Bytes(), state));
  EXPECT_EQ(state.FrameAt(1).pCell, cell);
  for (int f = 2; f <= 4; ++f) EXPECT_EQ(state.FrameAt(f).pCell, 1234) << f;
}

// Offsets that are not multiples of 4 are rounded to an entry, halves to the even one.
TEST(IndexWax, UnalignedOffsetsRoundToTheNearestEvenEntry) {
  std::vector<int32_t> longs(viewer::kFileLongsEntries, 0);
  auto set = [&](int64_t entry, int32_t value) { longs[entry - 1] = value; };
  set(3, 2);  // nFrames
  // The action at 402 = 4 * 100.5: slot s reads entry nearest(s + 107.5), so slot 1
  // reads 108, slots 2 and 3 read 110, slots 4 and 5 read 112, and so on up to 140.
  set(9, 402);
  set(108, 801);
  for (int e = 110; e <= 140; e += 2) set(e, 1002);
  // Sequence 801 = 4 * 200.25: apFrame from entry nearest(205.25) = 205.
  set(205, 1203);
  // Sequence 1002 = 4 * 250.5: apFrame from entry nearest(255.5) = 256.
  set(256, 1210);
  // Frame 1203 = 4 * 300.75 reads entries 302..305; frame 1210 = 4 * 302.5 rounds to
  // the even 304 and reads entries 304..307.
  set(302, 7);
  set(304, 9);
  set(305, 111);
  set(307, 222);

  QuilpState state;
  ASSERT_TRUE(viewer::IndexWax(state, longs));
  std::array<int32_t, 32> expectedViews = AllSlots(1002);
  expectedViews[0] = 801;
  EXPECT_EQ(state.seqOffsets.at(0), expectedViews);
  EXPECT_EQ(state.uniqueSeqs, (std::vector<int32_t>{801, 1002}));
  EXPECT_EQ(state.frameOffsets, (std::vector<int32_t>{1203, 1210}));
  const viewer::FrameEntry& a = state.frameTable.at(0);
  const viewer::FrameEntry& b = state.frameTable.at(1);
  EXPECT_EQ((std::array<int32_t, 4>{a.xShift, a.yShift, a.flip, a.pCell}),
            (std::array<int32_t, 4>{7, 0, 9, 111}));
  EXPECT_EQ((std::array<int32_t, 4>{b.xShift, b.yShift, b.flip, b.pCell}),
            (std::array<int32_t, 4>{9, 111, 0, 222}));
}

// A record past the first 32000 bytes reads as zeros: its sequence has no frames.
TEST(IndexWax, RecordsPastTheCopyReadAsZeros) {
  WaxWriter w;
  int32_t cell = AddCell(w);
  int32_t near = w.AddSeq(Slots({w.AddFrame(cell)}));
  int32_t farFrame = w.AddFrame(cell);
  const int32_t far = w.Size() + sprite::Wax::kSize + 32000;
  std::array<int32_t, 32> views = AllSlots(near);
  views[1] = far;
  w.SetAction(0, w.AddWax(views));
  w.AddBytes(std::vector<uint8_t>(32000, 0));
  ASSERT_EQ(w.AddSeq(Slots({farFrame})), far);
  SetNFrames(w, 3);
  QuilpState state;
  ASSERT_TRUE(Index(w.Bytes(), state));
  EXPECT_EQ(state.uniqueSeqs, (std::vector<int32_t>{near, far}));
  EXPECT_EQ(state.frameOffsets.size(), 1u);
}

// Each case breaks one limit of the tables; the program then stops with "Subscript out
// of range". The boundaries: a frame's four fields must lie in entries up to 16192
// (offset 64752), a sequence's 32 slots too (offset 64624), and a list may hold
// nFrames + 1 entries.
TEST(IndexWax, TableLimitsStopTheIndexing) {
  struct Case {
    const char* what;
    int32_t nFrames;
    int32_t actionOffset;  // 0: a well-formed action
    int32_t seqOffset;     // 0: the well-formed sequence
    int32_t frameOffset;   // 0: the well-formed frame
    int distinctSeqs;      // views 1..n hold n different sequences
    int framesInSeq;
    std::string limit;  // how the limit met is named; "": none is met
  };
  const std::string header = "its header's nFrames is ", seqs = "its actions list more distinct",
                    frames = "its sequences list more frames", outside = "a record it reaches";
  const Case cases[] = {
      {"well-formed", 3, 0, 0, 0, 1, 3, ""},
      {"nFrames 0", 0, 0, 0, 0, 1, 1, header + "0"},
      {"nFrames negative", -5, 0, 0, 0, 1, 1, header + "-5"},
      {"frames fill nFrames + 1", 2, 0, 0, 0, 1, 3, ""},
      {"frames outgrow nFrames + 1", 2, 0, 0, 0, 1, 4, frames},
      {"sequences fill nFrames + 1", 2, 0, 0, 0, 3, 1, ""},
      {"sequences outgrow nFrames + 1", 3, 0, 0, 0, 5, 0, seqs},
      {"action offset negative", 1, -400, 0, 0, 1, 1, outside},
      {"action offset past the table", 1, 64616, 0, 0, 1, 1, outside},
      {"sequence offset -16 reads from entry 1", 1, 0, -16, 0, 1, 1, ""},
      {"sequence offset -20", 1, 0, -20, 0, 1, 1, outside},
      {"sequence at the last place", 1, 0, 64624, 0, 1, 0, ""},
      {"sequence past the table", 1, 0, 64628, 0, 1, 0, outside},
      {"frame at the last place", 1, 0, 0, 64752, 1, 1, ""},
      {"frame past the table", 1, 0, 0, 64756, 1, 1, outside},
  };
  for (const Case& c : cases) {
    WaxWriter w;
    int32_t cell = AddCell(w);
    std::array<int32_t, 32> frames{};
    for (int f = 0; f < c.framesInSeq; ++f)
      frames[f] = c.frameOffset ? c.frameOffset : w.AddFrame(cell);
    std::array<int32_t, 32> views{};
    for (int s = 0; s < 32; ++s) {
      if (s < c.distinctSeqs)
        views[s] = c.seqOffset ? c.seqOffset : w.AddSeq(frames);
      else
        views[s] = views[0];
    }
    w.SetAction(0, c.actionOffset ? c.actionOffset : w.AddWax(views));
    SetNFrames(w, c.nFrames);
    QuilpState state;
    std::string limit;
    EXPECT_EQ(Index(w.Bytes(), state, &limit), c.limit.empty()) << c.what;
    EXPECT_EQ(limit.substr(0, c.limit.size()), c.limit) << c.what;
    EXPECT_EQ(limit.empty(), c.limit.empty()) << c.what;
  }
}

// Generated sprites with every view slot used index whole, and what they list is a
// frame offset of theirs each time.
TEST(IndexWax, ManyFramesIndexInFileOrder) {
  WaxWriter w;
  std::vector<int32_t> expected;
  std::vector<int32_t> seqs;
  for (int s = 0; s < 6; ++s) {
    std::array<int32_t, 32> frames{};
    for (int f = 0; f < 5 + s; ++f) {
      frames[f * 2] = w.AddFrame(w.AddRawCell(2, 2, {1, 2, 3, 4}), s, f);
      expected.push_back(frames[f * 2]);
    }
    seqs.push_back(w.AddSeq(frames));
  }
  // Action 0 uses sequences 0..2 over its views, action 1 sequences 2..5.
  std::array<int32_t, 32> v0{}, v1{};
  for (int s = 0; s < 32; ++s) {
    v0[s] = seqs[s % 3];
    v1[s] = seqs[2 + s % 4];
  }
  w.SetAction(0, w.AddWax(v0));
  w.SetAction(1, w.AddWax(v1));
  SetNFrames(w, static_cast<int32_t>(expected.size()));
  QuilpState state;
  ASSERT_TRUE(Index(w.Bytes(), state));
  EXPECT_EQ(state.frameOffsets, expected);
}

}  // namespace
