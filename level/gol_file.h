// The goals of a DF level, "GOL 1.0": one line a goal.
//
//   GOL 1.0
//     GOAL: 0  TRIG: 0
//
// A goal is its number, its kind and what completes it. `TRIG: n` is completed by an INF
// message to the elevator `complete` carrying goal n (see kGoalMessage in inf_file.h);
// goals of other kinds are kept as written, their kind in capitals. Keywords are read
// as kKeywordsIgnoreCase says; "/* */" comments are taken as in the objects file (a guess).
// Faults (see level_text.h) are collected in `faults` and reading goes on; a first line
// other than "GOL ..." ends it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_text.h"

namespace level {

inline constexpr std::string_view kGoalTrigger = "TRIG";

struct Goal {
  int32_t number = 0;
  std::string kind = std::string(kGoalTrigger);
  int32_t trigger = 0;  // the n of TRIG: n
  std::string value;    // the words after a goal of another kind
  int line = 0;
};

struct GoalFile {
  std::vector<Goal> goals;
  TextFaults faults;
};

GoalFile ReadGoalFile(std::string_view text);

// The file in the layout above, CR LF line ends. Throws std::invalid_argument for text
// that would not read back as it stands.
std::string WriteGoalFile(const GoalFile& file);

}  // namespace level
