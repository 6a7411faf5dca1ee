#include "sprite/wax_rebuild.h"

#include <cstring>
#include <optional>

#include "host/core/byte_reader.h"
#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "host/core/replace_file.h"
#include "sprite/cell_span.h"
#include "sprite/frame_walk.h"

namespace sprite {
namespace {

std::string Num(int64_t v) {
  return std::to_string(v);
}

// What is wrong with an FME file as the replacement of a cell with room bytes; nothing
// when it fits. head is the FME's frame record, when the file holds one.
std::optional<std::string> Refusal(const std::vector<uint8_t>& fme,
                                   const std::optional<Frame>& head, int64_t room) {
  int64_t size = static_cast<int64_t>(fme.size());
  std::string tail = " (the cell it replaces has room for " + Num(room) + " bytes)";
  if (!head)
    return "is " + Num(size) + " bytes long, too short for its " + Num(Frame::kSize) +
           "-byte header" + tail;
  if (!host::ByteView(fme).Holds(head->pCell, Cell::kSize))
    return "is " + Num(size) + " bytes long; its cell header at offset " + Num(head->pCell) +
           " lies outside it" + tail;
  int64_t bytes = size - head->pCell;
  if (bytes > room)
    return "holds " + Num(bytes) +
           " bytes from its cell on, but the cell it replaces has room for " + Num(room) + " bytes";
  return std::nullopt;
}

// The dialogue of one FME: asks for its name until it names a file that fits the room
// (in batch use only once) and is not the new WAX file. The FME's bytes; throws when
// the run must fail.
std::vector<uint8_t> AskForFme(Tarnwick& state, int64_t room, Dialogue& dialogue) {
  std::string number = "FME number " + Num(state.fmeCounter);
  for (;;) {
    dialogue.Print("What is FME number " + Num(state.fmeCounter) + " called?\n\n");
    auto name = dialogue.ReadWord();
    if (!name) throw host::Failure(kEndOfInputMessage);
    state.fme_nm = *name;
    std::string refusal;
    // The new WAX replaces the file of its name when the run completes: an FME of that
    // name would be lost, or read as the existing WAX.
    if (host::SameFile(host::ResolveDosName(state.fme_nm),
                       host::ResolveDosNameForCreate(state.wax_nm2))) {
      refusal = number + ": " + state.fme_nm + " is the new WAX file";
    } else if (auto fme = host::ReadWholeFile(state.fme_nm); !fme) {
      refusal = "cannot open " + number + ": " + state.fme_nm + host::ReadProblemText(state.fme_nm);
    } else {
      auto head = ReadFrame(*fme, 0);
      auto why = Refusal(*fme, head, room);
      if (!why) {
        state.fubar6 = *head;
        return std::move(*fme);
      }
      refusal = number + ": " + state.fme_nm + " " + *why;
    }
    if (!dialogue.Interactive()) throw host::Failure(refusal);
    dialogue.Tell(refusal);
  }
}

// Writes the FME's bytes from its cell on (already known to fit the room) over the old
// cell, with a progress line for each byte. A cell equal to what the existing file holds
// there changes nothing, so that it never undoes an earlier FME's edit of the same cell.
void Transfer(Tarnwick& state, const host::ByteView& existing, const host::ByteView& fme,
              HeldMessages& held, Dialogue& dialogue) {
  host::ByteView cell = fme.Sub(state.fubar6.pCell, static_cast<int64_t>(fme.size()));
  const int32_t pCell = state.fubar4.pCell;
  uint8_t* to = state.newWax.data() + pCell;
  std::string progress;
  for (state.transferCount = 0; state.transferCount < static_cast<int64_t>(cell.size());
       ++state.transferCount) {
    uint8_t data2 = cell.data()[state.transferCount];
    progress += "\n" + Num(state.transferCount) + "bytes transfered...\t  " + Num(data2);
  }
  dialogue.Print(progress);
  if (std::memcmp(cell.data(), existing.data() + pCell, cell.size()) == 0) return;
  auto [edit, first] = state.editOfCell.emplace(pCell, state.fmeCounter);
  if (!first && std::memcmp(cell.data(), to, cell.size()) != 0)
    held.Hold("FME number " + Num(state.fmeCounter) + " writes over the edit of FME number " +
              Num(edit->second) + " (both are the cell at offset " + Num(pCell) +
              "); the cell of FME number " + Num(state.fmeCounter) + " is kept");
  edit->second = state.fmeCounter;
  std::memcpy(to, cell.data(), cell.size());
}

// The rebuild after the dialogue's two names.
void Rebuild(Tarnwick& state, Dialogue& dialogue) {
  auto waxfile1 = host::ReadWholeFile(state.wax_nm1);
  if (!waxfile1)
    throw host::Failure("cannot open " + state.wax_nm1 + host::ReadProblemText(state.wax_nm1));
  host::ReplacingFile waxfile2;
  if (host::FileResult made = waxfile2.Create(state.wax_nm2); !made)
    throw host::Failure("cannot create " + state.wax_nm2 + host::ReasonText(made.error));
  const host::ByteView existing(*waxfile1);
  state.newWax = *waxfile1;

  // A file that cannot be walked to its end cannot be rebuilt: say so before asking
  // for any FME.
  FrameList walk = ListFrames(existing);
  if (walk.outside) throw host::Failure(DescribeOutside(*walk.outside));
  std::vector<CellSpan> rooms;
  for (const VisitedFrame& visited : walk.frames) {
    rooms.push_back(CellSpanAt(existing, visited.frame.pCell));
    if (rooms.back().status == CellSpan::Status::kHeaderOutside)
      throw host::Failure(DescribeOutside({RecordKind::kCell, visited.frame.pCell}));
  }

  HeldMessages held;
  try {
    for (size_t i = 0; i < walk.frames.size(); ++i) {
      state.fubar4 = walk.frames[i].frame;
      const CellSpan& room = rooms[i];
      ++state.fmeCounter;
      if (room.status == CellSpan::Status::kNoBodySize) {
        held.Hold("FME number " + Num(state.fmeCounter) + ": " +
                  DescribeNoBodySize(room, state.fubar4.pCell) + "; it is kept as it is");
        continue;
      }
      held.NewScreen(dialogue);
      std::vector<uint8_t> fme = AskForFme(state, room.length, dialogue);
      state.fubar7 = *ReadCell(fme, state.fubar6.pCell);
      int64_t bytes = static_cast<int64_t>(fme.size()) - state.fubar6.pCell;
      // No body size is defined for another compression: announce what will be written.
      state.data_sz = CellBodySize(state.fubar7).value_or(bytes);
      dialogue.Print(Num(state.data_sz) +
                     " bytes to transfer...\nPress a key to begin transfer...");
      dialogue.WaitKey();
      Transfer(state, existing, fme, held, dialogue);
    }
  } catch (const host::Stop&) {
    held.TellAll(dialogue);
    throw;
  }
  held.TellAll(dialogue);
  host::FileResult written = waxfile2.Write(state.newWax.data(), state.newWax.size());
  if (written) written = waxfile2.Commit();
  if (!written) {
    // The system's reason tells a full disk or a file-size limit from other faults.
    throw host::Failure("cannot write " + state.wax_nm2 + ": " + written.error.message());
  }
}

}  // namespace

void WAX_Trace(Tarnwick& state, Dialogue& dialogue) {
  dialogue.ClearScreen();
  for (auto [question, answer] : {std::pair{"What WAX are you duplicating?", &state.wax_nm1},
                                  std::pair{"What will the new WAX be called?", &state.wax_nm2}}) {
    dialogue.Print(std::string("\n") + question + "\n\n");
    auto word = dialogue.ReadWord();
    if (!word) throw host::Failure(kEndOfInputMessage);
    *answer = *word;
  }
  Rebuild(state, dialogue);
}

}  // namespace sprite
