#include "sprite/wax_rebuild.h"

#include <cstring>
#include <optional>

#include "host/core/byte_reader.h"
#include "host/core/dos_files.h"
#include "host/core/replace_file.h"
#include "sprite/cell_span.h"
#include "sprite/frame_walk.h"

namespace sprite {
namespace {

std::string Num(int64_t v) {
  return std::to_string(v);
}

// What is wrong with an FME file as the replacement of a cell with room bytes; nothing
// when it fits.
std::optional<std::string> Refusal(const std::vector<uint8_t>& fme, const header1& head,
                                   int64_t room) {
  int64_t size = static_cast<int64_t>(fme.size());
  std::string tail = " (the cell it replaces has room for " + Num(room) + " bytes)";
  if (size < header1::kSize)
    return "is " + Num(size) + " bytes long, too short for its " + Num(header1::kSize) +
           "-byte header" + tail;
  if (!host::ByteView(fme).Holds(head.header2, Cell::kSize))
    return "is " + Num(size) + " bytes long; its cell header at offset " + Num(head.header2) +
           " lies outside it" + tail;
  int64_t bytes = size - head.header2;
  if (bytes > room)
    return "holds " + Num(bytes) +
           " bytes from its cell on, but the cell it replaces has room for " + Num(room) + " bytes";
  return std::nullopt;
}

header1 ReadHeader1(const host::ByteView& fme) {
  header1 head{};
  if (auto bytes = fme.Exact(0, header1::kSize)) {
    const uint8_t* p = bytes->data();
    head = {
        host::LoadI32(p), host::LoadI32(p + 4), host::LoadI32(p + 8), host::LoadI32(p + 12), {}};
    std::memcpy(head.unknown.data(), p + 16, head.unknown.size());
  }
  return head;
}

// The dialogue of one FME: asks for its name until it names a file that fits the room
// (in batch use only once). The FME's bytes, or nothing when the run must fail, with
// the reason in failure.
std::optional<std::vector<uint8_t>> AskForFme(Tarnwick& state, int64_t room, Dialogue& dialogue,
                                              std::string& failure) {
  std::string number = "FME number " + Num(state.fmeCounter);
  for (;;) {
    dialogue.Print("What is FME number " + Num(state.fmeCounter) + " called?\n\n");
    auto name = dialogue.ReadWord();
    if (!name) {
      failure = kEndOfInputMessage;
      return std::nullopt;
    }
    state.fme_nm = *name;
    std::string refusal;
    auto fme = host::ReadWholeFile(state.fme_nm);
    if (!fme) {
      refusal = "cannot open " + number + ": " + state.fme_nm;
    } else {
      state.fubar6 = ReadHeader1(*fme);
      auto why = Refusal(*fme, state.fubar6, room);
      if (!why) return fme;
      refusal = number + ": " + state.fme_nm + " " + *why;
    }
    if (!dialogue.Interactive()) {
      failure = refusal;
      return std::nullopt;
    }
    dialogue.Tell(refusal);
  }
}

// Writes the FME's bytes from header2 on (already known to fit the room) over the old
// cell, with a progress line for each byte.
void Transfer(Tarnwick& state, const host::ByteView& fme, Dialogue& dialogue) {
  host::ByteView cell = fme.Sub(state.fubar6.header2, static_cast<int64_t>(fme.size()));
  uint8_t* to = state.newWax.data() + state.fubar4.pCell;
  std::string progress;
  for (state.transferCount = 0; state.transferCount < static_cast<int64_t>(cell.size());
       ++state.transferCount) {
    uint8_t data2 = cell.data()[state.transferCount];
    progress += "\n" + Num(state.transferCount) + "bytes transfered...\t  " + Num(data2);
    to[state.transferCount] = data2;
  }
  dialogue.Print(progress);
}

// The rebuild after the dialogue's two names; failure holds the reason when it returns
// false.
bool Rebuild(Tarnwick& state, Dialogue& dialogue, std::string& failure) {
  auto waxfile1 = host::ReadWholeFile(state.wax_nm1);
  if (!waxfile1) {
    failure = "cannot open " + state.wax_nm1;
    return false;
  }
  host::ReplacingFile waxfile2;
  if (!waxfile2.Create(state.wax_nm2)) {
    failure = "cannot create " + state.wax_nm2;
    return false;
  }
  const host::ByteView existing(*waxfile1);
  state.newWax = *waxfile1;

  // A file that cannot be walked to its end cannot be rebuilt: say so before asking
  // for any FME.
  FrameList walk = ListFrames(existing);
  if (walk.outside) {
    failure = DescribeOutside(*walk.outside);
    return false;
  }
  std::vector<CellSpan> rooms;
  for (const VisitedFrame& visited : walk.frames) {
    rooms.push_back(CellSpanAt(existing, visited.frame.pCell));
    if (rooms.back().status == CellSpan::Status::kHeaderOutside) {
      failure = DescribeOutside({RecordKind::kCell, visited.frame.pCell});
      return false;
    }
  }

  HeldMessages held;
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
    auto fme = AskForFme(state, room.length, dialogue, failure);
    if (!fme) {
      held.TellAll(dialogue);
      return false;
    }
    state.fubar7 = *ReadCell(*fme, state.fubar6.header2);
    int64_t bytes = static_cast<int64_t>(fme->size()) - state.fubar6.header2;
    // No body size is defined for another compression: announce what will be written.
    state.data_sz = CellBodySize(state.fubar7).value_or(bytes);
    dialogue.Print(Num(state.data_sz) + " bytes to transfer...\nPress a key to begin transfer...");
    dialogue.WaitKey();
    Transfer(state, *fme, dialogue);
  }
  held.TellAll(dialogue);
  host::FileResult written = waxfile2.Write(state.newWax.data(), state.newWax.size());
  if (written) written = waxfile2.Commit();
  if (!written) {
    // The system's reason tells a full disk or a file-size limit from other faults.
    failure = "cannot write " + state.wax_nm2 + ": " + written.error.message();
    return false;
  }
  return true;
}

}  // namespace

int WAX_Trace(Tarnwick& state, Dialogue& dialogue) {
  dialogue.ClearScreen();
  for (auto [question, answer] : {std::pair{"What WAX are you duplicating?", &state.wax_nm1},
                                  std::pair{"What will the new WAX be called?", &state.wax_nm2}}) {
    dialogue.Print(std::string("\n") + question + "\n\n");
    auto word = dialogue.ReadWord();
    if (!word) {
      dialogue.Tell(kEndOfInputMessage);
      return 1;
    }
    *answer = *word;
  }
  std::string failure;
  if (Rebuild(state, dialogue, failure)) return 0;
  dialogue.Tell(failure);
  return 1;
}

}  // namespace sprite
