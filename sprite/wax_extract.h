// kestrum's work: a WAX file taken apart into FME files, one per frame that the frame
// walk visits, each an empty frame header followed by a copy of the frame's cell.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/byte_reader.h"
#include "sprite/tool_dialogue.h"
#include "sprite/wax_records.h"

namespace sprite {

// kestrum's program-wide state.
struct Kestrum {
  std::string input_nm;   // the WAX file, as typed
  std::string output_nm;  // the FME file being written, as typed
  Frame fubar4{};         // the visited frame
  Cell fubar5{};          // its cell header
  int64_t fmesize = 0;    // body size of the visited cell
  int fmeCounter = 0;     // number of the FME being written; the first is 1
};

// The whole run: asks for the WAX file, reads it and calls TraceWax. Returns the exit
// status.
int RunKestrum(Kestrum& state, Dialogue& dialogue);

// Asks for a name for each visited frame and writes its FME file there. Returns 0 when
// the walk is done; 1 when it had to stop: end of input, an FME file that cannot be
// created in batch use, or a record outside the file. FME files already written stay.
int TraceWax(Kestrum& state, const host::ByteView& waxfile, Dialogue& dialogue);

}  // namespace sprite
