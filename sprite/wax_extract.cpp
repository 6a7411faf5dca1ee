#include "sprite/wax_extract.h"

#include <optional>
#include <vector>

#include "host/core/dos_files.h"
#include "host/core/replace_file.h"
#include "sprite/cell_span.h"
#include "sprite/frame_walk.h"

namespace sprite {
namespace {

std::string FmeNumber(int n) {
  return "FME number " + std::to_string(n);
}

// An FME file as the rebuild expects it: a Frame record whose fields are all zero but
// pCell, which points just past the record, then the cell. Nothing when it is written;
// else the message, with the system's reason when the file could be created but not
// written (a full disk, a file-size limit).
std::optional<std::string> WriteFme(const std::string& name, const host::ByteView& cell,
                                    const std::string& number) {
  std::vector<uint8_t> header(Frame::kSize, 0);
  host::StoreU32(header.data() + 12, Frame::kSize);
  host::ReplacingFile fme;
  if (!fme.Create(name)) return "cannot create " + number + ": " + name;
  host::FileResult written = fme.Write(header.data(), header.size());
  if (written) written = fme.Write(cell.data(), cell.size());
  if (written) written = fme.Commit(host::ReplacingFile::Flush::kNoFlush);
  if (written) return std::nullopt;
  return "cannot write " + number + ": " + name + ": " + written.error.message();
}

}  // namespace

int TraceWax(Kestrum& state, const host::ByteView& waxfile, Dialogue& dialogue) {
  FrameList walk = ListFrames(waxfile);
  HeldMessages held;
  std::optional<std::string> failure;
  for (const VisitedFrame& visited : walk.frames) {
    state.fubar4 = visited.frame;
    int64_t pCell = visited.frame.pCell;
    CellSpan span = CellSpanAt(waxfile, pCell);
    if (span.status == CellSpan::Status::kHeaderOutside) {
      failure = DescribeOutside({RecordKind::kCell, pCell});
      break;
    }
    state.fubar5 = span.cell;
    ++state.fmeCounter;
    std::string number = FmeNumber(state.fmeCounter);
    if (span.status == CellSpan::Status::kNoBodySize) {
      held.Hold(number + ": " + DescribeNoBodySize(span, pCell) +
                "; no FME file is written for it");
      continue;
    }
    state.fmesize = span.wanted - Cell::kSize;
    held.NewScreen(dialogue);
    if (span.status == CellSpan::Status::kCutAtEnd)
      dialogue.Tell(number + ": the cell runs " + std::to_string(span.wanted - span.length) +
                    " bytes past the end of the WAX file; only the " + std::to_string(span.length) +
                    " bytes up to the end are copied");
    for (;;) {
      dialogue.Print("What do you want FME number " + std::to_string(state.fmeCounter) +
                     " to be called?\nInclude drive/directory and file extension.\n\n");
      auto name = dialogue.ReadWord();
      if (!name) {
        failure = kEndOfInputMessage;
        break;
      }
      state.output_nm = *name;
      auto refused = WriteFme(*name, waxfile.Sub(pCell, span.length), number);
      if (!refused) break;
      std::string refusal = *refused;
      if (!dialogue.Interactive()) {
        failure = refusal;
        break;
      }
      dialogue.Tell(refusal);
    }
    if (failure) break;
  }
  if (!failure && walk.outside) failure = DescribeOutside(*walk.outside);
  held.TellAll(dialogue);
  if (!failure) return 0;
  dialogue.Tell(*failure);
  return 1;
}

int RunKestrum(Kestrum& state, Dialogue& dialogue) {
  dialogue.ClearScreen();
  dialogue.Print("What WAX do you want to load?\n");
  auto name = dialogue.ReadWord();
  if (!name) {
    dialogue.Tell(kEndOfInputMessage);
    return 1;
  }
  state.input_nm = *name;
  dialogue.ClearScreen();
  auto waxfile = host::ReadWholeFile(state.input_nm);
  if (!waxfile) {
    dialogue.Tell("cannot open " + state.input_nm);
    return 1;
  }
  return TraceWax(state, *waxfile, dialogue);
}

}  // namespace sprite
