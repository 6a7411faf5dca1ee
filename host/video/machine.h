// What the hardware query of the graphics kit reports on this host. DFKIT_MACHINE=
// cpu=N,mouse=N,card=N,xms=N,handles=N,video=N overrides any of the values; without it
// the emulated PC has a 586, a 3-button mouse, card 16 with 1024 kB when a display is
// available (else card 0 and 0 kB), the host's free memory in kB as the largest XMS
// block (at most 32767) and 32 XMS handles. Its mouse driver reports version 8.0 and
// type 4 (PS/2). As with the kit, an unidentified card (outside 1..20) has 0 kB of
// video memory, no free XMS (0 kB or less) means 0 handles, and no mouse means no
// version or type, whatever DFKIT_MACHINE says for them.
#pragma once

#include <cstdint>

#include "host/video/test_settings.h"

namespace host {

struct MachineInfo {
  int32_t cpuClass;                           // 134, 286, 386, 486 or 586
  int32_t mouseButtons;                       // 0 when no mouse driver answers
  int32_t mouseMajor, mouseMinor, mouseType;  // driver version and type code
  int32_t cardRaw;  // the kit's raw card number; 1..20 are identified cards
  int32_t videoKb;
  int32_t xmsKb;  // largest free XMS block
  int32_t xmsHandles;
};

// displayAvailable is what the video layer reports; overrides come from DFKIT_MACHINE.
MachineInfo QueryMachine(bool displayAvailable, const MachineOverrides& overrides);

}  // namespace host
