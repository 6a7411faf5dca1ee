// tarnwick's work: a new WAX file made from an existing one, with the cell of each frame
// that the frame walk visits replaced, in place, by the cell of an FME file. The file's
// structure is never changed; only cell bytes are written, and only within the room
// that the old cell took.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sprite/tool_dialogue.h"
#include "sprite/wax_records.h"

namespace sprite {

// tarnwick's program-wide state.
struct Tarnwick {
  std::string wax_nm1;                // the existing WAX file, as typed
  std::string wax_nm2;                // the new WAX file, as typed
  std::string fme_nm;                 // the FME file being read, as typed
  Frame fubar4{};                     // the visited frame of the existing file
  Frame fubar6{};                     // the frame record at the head of the FME file
  Cell fubar7{};                      // the cell header of the FME file
  int64_t data_sz = 0;                // the size announced before a transfer
  int fmeCounter = 0;                 // number of the FME being asked for; the first is 1
  int64_t transferCount = 0;          // bytes of the current FME already written
  std::vector<uint8_t> newWax;        // the new file, written out when the run completes
  std::map<int32_t, int> editOfCell;  // cell offset -> the FME whose new bytes lie there
};

// The whole run. The new file appears under its name only when the run completes (a
// new name equal to the existing one replaces it then); a run that fails leaves both
// names as they were and throws its Stop (host::Failure).
//
// An FME whose cell holds the bytes the existing file holds there changes nothing, so
// that an unchanged copy of a shared cell never undoes the edit an earlier FME brought
// to it. When two FMEs bring different new bytes to one cell, the later wins and a
// warning names both.
void WAX_Trace(Tarnwick& state, Dialogue& dialogue);

}  // namespace sprite
