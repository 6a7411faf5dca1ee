// The start-up check and the file test shared by the two graphics programs.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/program_main.h"
#include "host/video/machine.h"
#include "host/video/video.h"

namespace sys2file {

// quilp's check ends with a verdict (and quilp stops when a requirement is not met);
// dorven's has none and goes on whatever the check found.
enum class Verdict { kStopOnFailure, kNone };

// What the check found: the six values, each a signed 16-bit number, and whether every
// requirement was met.
struct SystemCheck {
  int16_t cpuClass = 0;      // 134, 286, 386, 486 or 586
  int16_t mouseButtons = 0;  // 0 without a mouse driver
  int16_t cardId = 0;        // 1..20, or 0 for a card that was not identified
  int16_t xmsKb = 0;         // largest free XMS block
  int16_t xmsHandles = 0;
  int16_t videoKb = 0;
  bool passed = false;
};

// Clears the text screen, throws away up to 34 pending keys of the keyboard and prints
// one line for each requirement that the machine does not meet, in a fixed order. With
// kStopOnFailure: prints "Program is now starting" when all pass; otherwise prints the
// three summary lines and writes TORVIK.LOG (a Stop when it cannot be written). Ending
// the program after a failed check is the caller's.
SystemCheck CheckSystem(host::Video& keyboard, const host::MachineInfo& machine, Verdict verdict);

// What follows the check's lines when no display could be opened: the stop that says
// so, and that DFKIT_VIDEO=headless runs without a window (status 1).
host::Stop NoDisplay();

// -1 when a regular file matches name (wildcards allowed, case ignored), else 0.
int16_t FileExists(const std::string& name);

}  // namespace sys2file
