// The frame walk: the one order in which the console tools visit the frames of a WAX
// file, and in which they number them 1, 2, 3 ... (the FME numbers).
//
//   actions 0..31 (apWax 0 skipped)
//     sequences 0..31 of the action, each offset once per action (repeats skipped;
//     a slot holding 0 is taken as empty)
//       frames 0..31 of the sequence (apFrame 0 skipped)
//
// Frames, sequences and cells are never deduplicated across these levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "sprite/wax_records.h"

namespace sprite {

enum class RecordKind { kWaxHeader, kWax, kSeq, kFrame, kCell };
const char* RecordKindName(RecordKind kind);  // "WaxHeader", "Wax", "Seq", "Frame", "Cell"

// A record the walk had to follow but that lies wholly or partly outside the file.
struct OutsideRecord {
  RecordKind kind;
  int64_t offset;
};
// "the Frame record at offset 1234 lies outside the file"
std::string DescribeOutside(const OutsideRecord& record);

// The repeat marks of one action: slot s is a repeat when an earlier slot holds the
// same offset.
std::array<bool, kSlots> MarkRepeats(const std::array<int32_t, kSlots>& apSeq);

class FrameWalkVisitor {
 public:
  virtual ~FrameWalkVisitor() = default;
  virtual void Header(const WaxHeader&) {}
  // Enter* come before the record is read, the record itself after.
  virtual void EnterAction(int /*slot*/, int32_t /*offset*/) {}
  virtual void Action(int /*slot*/, const Wax&) {}
  virtual void EnterSeq(int /*slot*/, int32_t /*offset*/) {}
  virtual void Sequence(int /*slot*/, const Seq&) {}
  virtual void EnterFrame(int /*slot*/, int32_t /*offset*/) {}
  // One visited frame; number counts from 1 in walk order. Returning false ends the
  // walk at once.
  virtual bool VisitFrame(int /*number*/, int /*slot*/, const Frame&) { return true; }
};

struct WalkResult {
  bool stoppedByVisitor = false;
  std::optional<OutsideRecord> outside;  // set when the walk met a record outside the file
  int framesVisited = 0;
};

WalkResult WalkFrames(const host::ByteView& file, FrameWalkVisitor& visitor);

// The visited frames in walk order, for tools that go over them one by one.
struct VisitedFrame {
  int number;      // FME number, from 1
  int32_t offset;  // where the Frame record lies
  Frame frame;
};
struct FrameList {
  std::vector<VisitedFrame> frames;  // those visited before any outside record
  std::optional<OutsideRecord> outside;
};
FrameList ListFrames(const host::ByteView& file);

// The cell offsets of the visited frames, each once, in the order in which the walk first
// reaches them: for work on every cell rather than every frame, which then follows the
// file's size (a walk may visit up to 32768 frames, all of one cell).
std::vector<int32_t> DistinctCells(const FrameList& walk);

}  // namespace sprite
