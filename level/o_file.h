// The objects file of a DF level, "O 1.1": the files the objects use, and the objects.
//
//   O 1.1
//   LEVELNAME SECBASE
//   PODS 0                      four file tables, each its count and that many entries
//   SPRS 2
//    SPR: STORMFIN.WAX
//    SPR: IARMOR.WAX
//   FMES 1
//    FME: IENERGY.FME
//   SOUNDS 0
//   OBJECTS 2                   then the objects: a CLASS line each, with all its fields,
//   CLASS: SPIRIT  DATA: 0 X: 131.00 Y: 0.00 Z: 210.00 PCH: 0.00 YAW: 176.34 ROL: 0.00 DIFF: 1
//    SEQ                        and an optional SEQ block of key lines
//     LOGIC: PLAYER
//     EYE:   TRUE
//    SEQEND
//   CLASS: SAFE    DATA: 0 X: 131.00 Y: 0.00 Z: 210.00 PCH: 0.00 YAW: 176.34 ROL: 0.00 DIFF: 1
//
// CLASS is SPIRIT, SAFE (a restart point), SPRITE (DATA indexes SPRS), FRAME (FMES), 3D
// (PODS) or SOUND (SOUNDS). X and Z are the map's plane, Y the height (growing downward,
// as the LEV's altitudes), PCH/YAW/ROL degrees (YAW 0 toward the top of the map, growing
// clockwise); DIFF −3 easy/medium/hard · −2 easy/medium · −1 easy · 0 and 1 all · 2
// medium/hard · 3 hard. In the SEQ block TYPE: is another spelling of LOGIC:.
//
// Keywords are read without regard to case (kKeywordsIgnoreCase, a guess); class names and logics
// are kept in capitals. Fields of a CLASS line may stand in any order, and all of them must be
// there (a field missing is a fault and keeps its default). A line of another keyword in a SEQ
// block is kept in the object's `values`; outside, it is a fault (so that a keyword cut short or
// mistyped is found), kept in `others`. Faults (see level_text.h) are collected in `faults` and
// reading goes on; a first line other than "O ..." ends it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_text.h"

namespace level {

struct ObjectTableEntry {
  std::string name;  // e.g. "STORMFIN.WAX"
  int line = 0;
};

struct ObjectTable {
  std::vector<ObjectTableEntry> files;
  int line = 0;  // of the count line; 0 when the file has none
};

struct ObjectLogic {
  std::string value;  // e.g. "PLAYER", "STORM1", "ITEM SHIELD"
  int line = 0;
};

struct LevelObject {
  std::string className;  // e.g. "SPIRIT"
  int32_t data = 0;
  double x = 0, y = 0, z = 0;
  double pitch = 0, yaw = 0, roll = 0;
  int32_t diff = 1;
  // The SEQ block: LOGIC/TYPE lines, EYE, and every other key in order.
  std::vector<ObjectLogic> logics;
  bool eye = false;
  std::vector<TextValue> values;
  int line = 0;     // of the CLASS line
  int seqLine = 0;  // of SEQ; 0 without a block
  int eyeLine = 0;
};

// The four tables in the order of the file, with the keyword of each count line and of
// its entries. POD: and SOUND: are guesses, formed as SPR: and FME: are.
enum ObjectTableKind : size_t { kPodTable, kSpriteTable, kFrameTable, kSoundTable };
struct ObjectTableKeywords {
  std::string_view count;
  std::string_view entry;
};
inline constexpr std::array<ObjectTableKeywords, 4> kObjectTables = {
    {{"PODS", "POD"}, {"SPRS", "SPR"}, {"FMES", "FME"}, {"SOUNDS", "SOUND"}}};

struct ObjectFile {
  std::string levelName;
  int levelNameLine = 0;
  std::array<ObjectTable, 4> tables;  // by ObjectTableKind
  int objectsLine = 0;                // of the OBJECTS count
  std::vector<LevelObject> objects;
  std::vector<TextValue> others;
  TextFaults faults;
};

ObjectFile ReadObjectFile(std::string_view text);

// The file in the layout above, CR LF line ends, the counts those of the records, every
// table written (an empty one as its count line with 0), distances and angles with two
// decimals. Throws std::invalid_argument for a name or value that would not read back
// as it stands (empty where a word belongs, blanks, a colon, a line end, a comment).
std::string WriteObjectFile(const ObjectFile& file);

}  // namespace level
