/*
 * Walks a file's records depth first, from the header at offset 0 through actions and sequences to
 * frames, and hands each to a visitor. It ends early at the first record that cannot be read or
 * when the visitor declines a frame, and the result tells which. ListFrames runs the walk with a
 * visitor that gathers the frames, and DistinctCells reduces such a list to its cell offsets.
 */
#include "sprite/frame_walk.h"

#include <unordered_set>

namespace sprite {

const char* RecordKindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::kWaxHeader:
      return "WaxHeader";
    case RecordKind::kWax:
      return "Wax";
    case RecordKind::kSeq:
      return "Seq";
    case RecordKind::kFrame:
      return "Frame";
    case RecordKind::kCell:
      return "Cell";
  }
  return "record";
}

std::string DescribeOutside(const OutsideRecord& record) {
  return std::string("the ") + RecordKindName(record.kind) + " record at offset " +
         std::to_string(record.offset) + " lies outside the file";
}

// The first slot with an offset stays unmarked: 5, 9, 5, 5 marks the third and fourth. Empty slots
// after the first are marked too, which does no harm as the walk skips zeros anyway.
std::array<bool, kSlots> MarkRepeats(const std::array<int32_t, kSlots>& apSeq) {
  std::array<bool, kSlots> dups{};
  for (int s = 0; s < kSlots; ++s)
    for (int earlier = 0; earlier < s; ++earlier)
      if (apSeq[earlier] == apSeq[s]) {
        dups[s] = true;
        break;
      }
  return dups;
}

WalkResult WalkFrames(const host::ByteView& file, FrameWalkVisitor& visitor) {
  WalkResult result;
  auto header = ReadWaxHeader(file, 0);
  if (!header) {
    result.outside = OutsideRecord{RecordKind::kWaxHeader, 0};
    return result;
  }
  visitor.Header(*header);
  for (int a = 0; a < kSlots; ++a) {
    int32_t waxOffset = header->apWax[a];
    if (waxOffset == 0) continue;
    // Called before the read, so the visitor knows the offset even when the record turns out to
    // lie outside the file. The same order holds for sequences and frames.
    visitor.EnterAction(a, waxOffset);
    auto wax = ReadWax(file, waxOffset);
    if (!wax) {
      result.outside = OutsideRecord{RecordKind::kWax, waxOffset};
      return result;
    }
    visitor.Action(a, *wax);
    // Repeats are judged within one action only; a sequence shared by two actions is walked under
    // both, and its frames get new numbers each time.
    auto dups = MarkRepeats(wax->apSeq);
    for (int s = 0; s < kSlots; ++s) {
      int32_t seqOffset = wax->apSeq[s];
      // A sequence slot holding 0 is an empty slot: following it would read the file
      // header as a sequence.
      if (dups[s] || seqOffset == 0) continue;
      visitor.EnterSeq(s, seqOffset);
      auto seq = ReadSeq(file, seqOffset);
      if (!seq) {
        result.outside = OutsideRecord{RecordKind::kSeq, seqOffset};
        return result;
      }
      visitor.Sequence(s, *seq);
      for (int f = 0; f < kSlots; ++f) {
        int32_t frameOffset = seq->apFrame[f];
        if (frameOffset == 0) continue;
        visitor.EnterFrame(f, frameOffset);
        auto frame = ReadFrame(file, frameOffset);
        if (!frame) {
          result.outside = OutsideRecord{RecordKind::kFrame, frameOffset};
          return result;
        }
        // Numbers start at 1 and run on across sequences and actions. Empty slots take none, and a
        // frame the visitor declines is still counted.
        ++result.framesVisited;
        if (!visitor.VisitFrame(result.framesVisited, f, *frame)) {
          result.stoppedByVisitor = true;
          return result;
        }
      }
    }
  }
  return result;
}

FrameList ListFrames(const host::ByteView& file) {
  struct Collector : FrameWalkVisitor {
    FrameList list;
    int32_t pending = 0;
    // VisitFrame is not given the offset, so it is kept here from the call that comes just before
    // it.
    void EnterFrame(int, int32_t offset) override { pending = offset; }
    bool VisitFrame(int number, int, const Frame& frame) override {
      list.frames.push_back({number, pending, frame});
      return true;
    }
  } collector;
  WalkResult result = WalkFrames(file, collector);
  // Frames gathered before an unreadable record stay in the list, so a caller has to look at
  // outside to know whether the list is complete.
  collector.list.outside = result.outside;
  return collector.list;
}

std::vector<int32_t> DistinctCells(const FrameList& walk) {
  std::vector<int32_t> cells;
  std::unordered_set<int32_t> seen;
  // Cells keep the order of their first use: 300, 500, 300 gives 300, 500.
  for (const VisitedFrame& visited : walk.frames)
    if (seen.insert(visited.frame.pCell).second) cells.push_back(visited.frame.pCell);
  return cells;
}

}  // namespace sprite
