// kestrum's work: a WAX file taken apart into FME files, one per frame that the frame
// walk visits, each an empty frame header followed by a copy of the frame's cell.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "host/core/byte_reader.h"
#include "sprite/tool_dialogue.h"

namespace sprite {

// kestrum's program-wide state.
struct Kestrum {
  std::string input_nm;              // the WAX file, as typed
  int fmeCounter = 0;                // number of the FME being written; the first is 1
  std::map<int32_t, int> fmeOfCell;  // each cell offset met, with its first FME number
};

// The whole run: asks for the WAX file, reads it and calls TraceWax. Throws the Stop
// of a failed run (see TraceWax); a WAX file that cannot be read fails before any
// question about FMEs.
void RunKestrum(Kestrum& state, Dialogue& dialogue);

// Asks for a name for each visited frame and writes its FME file there. A frame whose
// cell is that of an earlier FME is said to be a copy of it. Throws host::Failure when
// the run must stop: end of input, an FME file that cannot be created or that names the
// WAX file itself in batch use (on a terminal the name is asked for again), or a record
// outside the file. FME files already written stay.
void TraceWax(Kestrum& state, const host::ByteView& waxfile, Dialogue& dialogue);

}  // namespace sprite
