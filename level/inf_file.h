// The scripts of a DF level, "INF 1.0": items that give sectors and walls behaviour.
//
//   INF 1.0
//   LEVELNAME SECBASE
//   items 2                       the number of items that follow
//   item: sector  name: complete  an item addresses a sector by its name,
//     seq
//       class: elevator move_floor  a class line starts each behaviour of the item
//       stop: 1 hold                a stop: a value, then hold, seconds, terminate or complete
//       stop: 2 complete
//     seqend
//   item: line  name: exitroom  num: 3   a wall by its sector's name and its number
//     seq
//       class: trigger switch1
//       event_mask: 16
//       message: complete complete 0  a message to a target, here carrying goal 0
//       client: complete            each elevator it moves
//     seqend
//
// A class line is `class:` and its words: the class (elevator, trigger, teleporter, ...)
// and its kind (move_floor, change_light, switch1, ...). The lines after it belong to
// it: `stop:` (a value, "@" before it counting from where the elevator starts, then
// `hold`, `terminate`, `complete` or a number of seconds), `client:` (a target),
// `message:` ([stop] target [message [params]]: a whole number first is the stop when a
// target follows it), `event_mask:` (a whole number),
// `speed:` (units a second), `key:` (red, yellow, blue); every other key is kept in
// order. A target is a sector name, or a wall as NAME(NUM).
//
// Guesses, each to be checked once in the game: keywords are read without regard to
// case (kKeywordsIgnoreCase; kinds kept in small letters); "/* */" comments are taken
// as in the objects file (kInfSyntax); the "@" form of a stop (kRelativeStop); and the
// form of a message that completes a goal (kGoalMessage).
//
// Faults (see level_text.h) are collected in `faults` and reading goes on; a first line
// other than "INF ..." ends it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_text.h"

namespace level {

// A sector by its name, or one of its walls.
struct InfTarget {
  std::string sector;
  int32_t wall = -1;  // -1: the sector itself
};

// Before a stop's value: the value counts from where the elevator starts.
inline constexpr char kRelativeStop = '@';

enum class InfStopAction { kHold, kSeconds, kTerminate, kComplete };

struct InfStop {
  double value = 0;
  bool relative = false;  // written with kRelativeStop before the value
  InfStopAction action = InfStopAction::kHold;
  double seconds = 0;  // for kSeconds
  int line = 0;
};

// The message whose first parameter is the number of the goal it completes:
// "message: complete complete 0".
inline constexpr std::string_view kGoalMessage = "complete";

struct InfMessage {
  int32_t stop = -1;  // the stop that sends it; -1 when the line names none
  InfTarget target;
  std::string message;          // e.g. "m_trigger", "complete"; empty for the default
  std::optional<int32_t> goal;  // the goal a kGoalMessage completes
  std::vector<std::string> params;
  int line = 0;
};

struct InfClient {
  InfTarget target;
  int line = 0;
};

struct InfClass {
  std::string kind;  // e.g. "elevator", "trigger"
  std::string type;  // e.g. "move_floor", "switch1"; may be empty
  std::vector<InfStop> stops;
  std::vector<InfClient> clients;
  std::vector<InfMessage> messages;
  std::optional<int32_t> eventMask;
  std::optional<double> speed;
  std::string key;                // e.g. "red"; empty for none
  std::vector<TextValue> values;  // every other key of the class, in order
  int line = 0;
  int eventMaskLine = 0, speedLine = 0, keyLine = 0;
};

// The item kinds.
inline constexpr std::string_view kInfSector = "sector";
inline constexpr std::string_view kInfLine = "line";
inline constexpr std::string_view kInfLevel = "level";

struct InfItem {
  std::string kind;               // kInfSector, kInfLine, kInfLevel
  std::string name;               // the sector's name
  int32_t num = -1;               // the wall of a line item; -1 without num:
  std::vector<TextValue> values;  // keys of the seq block before its first class
  std::vector<InfClass> classes;
  int line = 0;     // of the item: line
  int seqLine = 0;  // of seq; 0 without one
};

struct InfFile {
  std::string levelName;
  int levelNameLine = 0;
  int itemsLine = 0;  // of the items count
  std::vector<InfItem> items;
  std::vector<TextValue> others;  // lines of other keywords outside the items (faults)
  TextFaults faults;
};

InfFile ReadInfFile(std::string_view text);

// The file in the layout above (seq indented by two blanks, its lines by four), CR LF
// line ends, `items` the number of items. A class is written as its class line,
// event_mask, key, speed, stops, messages, clients, then its other keys. Throws
// std::invalid_argument for text that would not read back as it stands.
std::string WriteInfFile(const InfFile& file);

}  // namespace level
