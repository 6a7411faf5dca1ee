#include "sprite/wax_extract.h"

#include <optional>
#include <vector>

#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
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
  Frame head{};
  head.pCell = Frame::kSize;
  const auto header = FrameBytes(head);
  host::ReplacingFile fme;
  if (host::FileResult made = fme.Create(name); !made)
    return "cannot create " + number + ": " + name + host::ReasonText(made.error);
  host::FileResult written = fme.Write(header.data(), header.size());
  if (written) written = fme.Write(cell.data(), cell.size());
  if (written) written = fme.Commit(host::ReplacingFile::Flush::kNoFlush);
  if (written) return std::nullopt;
  return "cannot write " + number + ": " + name + ": " + written.error.message();
}

// The FME file of one frame: asks for its name until a file of that name is written (in
// batch use only once). A name of the WAX file being read, under any spelling or link,
// is refused before anything is written.
void AskAndWrite(const Kestrum& state, const host::ByteView& cell, Dialogue& dialogue) {
  const std::string number = FmeNumber(state.fmeCounter);
  for (;;) {
    dialogue.Print("What do you want " + number +
                   " to be called?\nInclude drive/directory and file extension.\n\n");
    auto name = dialogue.ReadWord();
    if (!name) throw host::Failure(kEndOfInputMessage);
    std::optional<std::string> refused;
    if (host::SameFile(host::ResolveDosName(state.input_nm), host::ResolveDosNameForCreate(*name)))
      refused = number + ": " + *name + " is the WAX file being read";
    else
      refused = WriteFme(*name, cell, number);
    if (!refused) return;
    if (!dialogue.Interactive()) throw host::Failure(*refused);
    dialogue.Tell(*refused);
  }
}

}  // namespace

void TraceWax(Kestrum& state, const host::ByteView& waxfile, Dialogue& dialogue) {
  FrameList walk = ListFrames(waxfile);
  HeldMessages held;
  try {
    for (const VisitedFrame& visited : walk.frames) {
      int64_t pCell = visited.frame.pCell;
      CellSpan span = CellSpanAt(waxfile, pCell);
      if (span.status == CellSpan::Status::kHeaderOutside)
        throw host::Failure(DescribeOutside({RecordKind::kCell, pCell}));
      ++state.fmeCounter;
      std::string number = FmeNumber(state.fmeCounter);
      if (span.status == CellSpan::Status::kNoBodySize) {
        held.Hold(number + ": " + DescribeNoBodySize(span, pCell) +
                  "; no FME file is written for it");
        continue;
      }
      held.NewScreen(dialogue);
      if (span.status == CellSpan::Status::kCutAtEnd)
        dialogue.Tell(number + ": the cell runs " + std::to_string(span.missing) +
                      " bytes past the end of the WAX file; only the " +
                      std::to_string(span.length) + " bytes up to the end are copied");
      // Which file to edit: an FME of a shared cell is a copy of the first FME of it.
      auto [first, added] = state.fmeOfCell.emplace(visited.frame.pCell, state.fmeCounter);
      if (!added) dialogue.Tell(number + " is the cell of " + FmeNumber(first->second));
      AskAndWrite(state, waxfile.Sub(pCell, span.length), dialogue);
    }
    if (walk.outside) throw host::Failure(DescribeOutside(*walk.outside));
  } catch (const host::Stop&) {
    held.TellAll(dialogue);
    throw;
  }
  held.TellAll(dialogue);
}

void RunKestrum(Kestrum& state, Dialogue& dialogue) {
  dialogue.ClearScreen();
  dialogue.Print("What WAX do you want to load?\n");
  auto name = dialogue.ReadWord();
  if (!name) throw host::Failure(kEndOfInputMessage);
  state.input_nm = *name;
  dialogue.ClearScreen();
  auto waxfile = host::ReadWholeFile(state.input_nm);
  if (!waxfile)
    throw host::Failure("cannot open " + state.input_nm + host::ReadProblemText(state.input_nm));
  TraceWax(state, *waxfile, dialogue);
}

}  // namespace sprite
