#include "sprite/viewer_limits.h"

#include <cstddef>

#include "host/core/nearest_even.h"
#include "sprite/wax_records.h"

namespace sprite {

ViewerPlacement PlaceCell(int32_t width, int32_t height, bool compressed) {
  ViewerPlacement p{};
  p.originX = static_cast<int32_t>(
      host::NearestEven((kViewerScreenWidth - static_cast<double>(width)) / 2));
  p.left = int64_t{p.originX} + 1;
  p.right = int64_t{p.originX} + width;
  if (compressed) {
    p.originY = static_cast<int32_t>(
        host::NearestEven((static_cast<double>(height) + kViewerScreenHeight) / 2));
    p.top = int64_t{p.originY} - height + 1;
    p.bottom = p.originY;
  } else {
    p.originY = static_cast<int32_t>(
        host::NearestEven((kViewerScreenHeight - static_cast<double>(height)) / 2));
    p.top = int64_t{p.originY} + 1;
    p.bottom = int64_t{p.originY} + height;
  }
  return p;
}

bool OnScreen(const ViewerPlacement& p) {
  return p.left >= 0 && p.top >= 0 && p.right < kViewerScreenWidth &&
         p.bottom < kViewerScreenHeight;
}

std::optional<OutsideRecord> BeyondViewerIndex(const host::ByteView& file) {
  struct Finder : FrameWalkVisitor {
    std::optional<OutsideRecord> found;
    void Note(RecordKind kind, int32_t offset, int64_t readBytes) {
      if (!found && int64_t{offset} + readBytes > kViewerIndexedBytes)
        found = OutsideRecord{kind, offset};
    }
    void EnterAction(int, int32_t offset) override { Note(RecordKind::kWax, offset, Wax::kSize); }
    void EnterSeq(int, int32_t offset) override { Note(RecordKind::kSeq, offset, Seq::kSize); }
    void EnterFrame(int, int32_t offset) override {
      Note(RecordKind::kFrame, offset, offsetof(Frame, pCell) + 4);
    }
  } finder;
  WalkFrames(file, finder);
  return finder.found;
}

std::string DescribeBeyondViewerIndex(const OutsideRecord& record) {
  return std::string("the ") + RecordKindName(record.kind) + " record at offset " +
         std::to_string(record.offset) + " reaches beyond the first " +
         std::to_string(kViewerIndexedBytes) +
         " bytes, which quilp indexes: it does not show the frames reached through it as they are";
}

}  // namespace sprite
