// The start-up check and the file test shared by the two graphics programs.
#pragma once

#include <cstdint>
#include <string>

namespace sys2file {

// quilp ends the program when a requirement is not met; dorven goes on whatever the
// check found.
enum class Verdict { kStopOnFailure, kNone };

// Clears the text screen, throws away up to 34 pending keys, queries the machine and
// prints one line for each unmet requirement, in a fixed order. With
// kStopOnFailure: prints "Program is now starting" and returns when all pass; otherwise
// prints the three summary lines, writes TORVIK.LOG and ends the program with a
// non-zero status.
void CheckSystem(int16_t& cpuClass, int16_t& mouseButtons, int16_t& cardId, int16_t& xmsKb,
                 int16_t& xmsHandles, int16_t& videoKb, Verdict verdict);

// -1 when a regular file matches name (wildcards allowed, case ignored), else 0.
int16_t FileExists(const std::string& name);

}  // namespace sys2file
