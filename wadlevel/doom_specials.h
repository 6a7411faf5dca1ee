// DOOM's line and sector specials as the mission converter sees them: for every line
// special, how it is set off (by hand on the line's back sector, by a switch, by walking
// over the line or by a shot; once or every time) and what it does, in the few kinds of
// action that DF's scripts can express. Everything else is a kind of its own with a name
// for the report, so that nothing is ever written half-way.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wadlevel {

enum class Activation {
  kManual,  // the use key on the line moves the sector behind it; no tag
  kSwitch,  // S: the use key on the line's switch
  kWalk,    // W: crossing the line
  kShoot,   // G: a shot hitting the line
};

enum class Action {
  kDoorOpenWaitClose,
  kDoorOpen,   // opens and stays open
  kDoorClose,  // closes and stays closed
  kDoorCloseWaitOpen,
  kLift,  // lowers to the lowest neighbouring floor, waits, rises again
  kFloorLowerToHighestNeighbour,
  kFloorLowerToLowestNeighbour,
  kFloorLowerToHighestNeighbourPlus8,
  kFloorRaiseToLowestNeighbourCeiling,
  kFloorRaiseToNextHigherNeighbour,
  kFloorRaiseBy,  // by `amount` units
  kCeilingRaiseToHighestNeighbour,
  kCeilingLowerToFloor,
  kCeilingLowerToFloorPlus8,
  kLightTo,  // to `amount` (0..255)
  kLightToBrightestNeighbour,
  kLightToDimmestNeighbour,
  kExit,
  kSecretExit,
  kUnsupported,  // `unsupported` names the kind for the report
};

enum class DoorKey { kNone, kBlue, kYellow, kRed };

struct LineSpecial {
  int16_t number = 0;
  Activation activation = Activation::kSwitch;
  bool repeatable = false;
  Action action = Action::kUnsupported;
  int amount = 0;     // kFloorRaiseBy, kLightTo
  bool fast = false;  // the "blazing" and "turbo" variants
  DoorKey key = DoorKey::kNone;
  bool changesTexture = false;   // the floor also takes a neighbour's flat: not converted
  std::string_view unsupported;  // kUnsupported: "teleporter", "crusher", ...
};

// The special of that number, nothing for 0 and for numbers DOOM does not define (these
// are counted as "unknown special N" by the caller).
std::optional<LineSpecial> FindLineSpecial(int16_t number);

// DOOM's sector types as DF sector flags: the damage types become the damage flags,
// the secret the secret flag; any other type has no flag and is counted by the caller.
struct SectorTypeFlags {
  uint32_t flags = 0;
  bool converted = false;
};
SectorTypeFlags SectorTypeAsFlags(int16_t type);

// What a DOOM sector type is, for the report ("light blinks randomly", ...).
std::string_view SectorTypeName(int16_t type);

}  // namespace wadlevel
