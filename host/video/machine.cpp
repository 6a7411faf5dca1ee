#include "host/video/machine.h"

#include <algorithm>

#include "host/video/free_memory.h"

namespace host {

MachineInfo QueryMachine(bool displayAvailable, const MachineOverrides& o) {
  MachineInfo m{};
  m.cpuClass = o.cpu.value_or(586);
  m.mouseButtons = o.mouse.value_or(3);
  if (m.mouseButtons > 0) {
    m.mouseMajor = 8;
    m.mouseMinor = 0;
    m.mouseType = 4;  // PS/2
  }
  m.cardRaw = o.card.value_or(displayAvailable ? 16 : 0);
  // The kit measures the video memory while it identifies the card: an unknown card
  // has none.
  const bool identified = m.cardRaw >= 1 && m.cardRaw <= 20;
  m.videoKb = identified ? o.video.value_or(1024) : 0;
  m.xmsKb = o.xms.value_or(static_cast<int32_t>(std::clamp<int64_t>(FreeMemoryKb(), 0, 32767)));
  // The handle count comes from a test allocation of 1 kB, which fails without free
  // extended memory.
  m.xmsHandles = m.xmsKb > 0 ? o.handles.value_or(32) : 0;
  return m;
}

}  // namespace host
