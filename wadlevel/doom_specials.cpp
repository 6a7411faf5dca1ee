#include "wadlevel/doom_specials.h"

#include <algorithm>
#include <array>

namespace wadlevel {

namespace {

constexpr Activation D = Activation::kManual, S = Activation::kSwitch, W = Activation::kWalk,
                     G = Activation::kShoot;
constexpr bool kOnce = false, kRepeat = true;

constexpr LineSpecial Door(int16_t n, Activation a, bool r, Action action, bool fast = false,
                           DoorKey key = DoorKey::kNone) {
  return {n, a, r, action, 0, fast, key, false, {}};
}
constexpr LineSpecial Move(int16_t n, Activation a, bool r, Action action, int amount = 0,
                           bool fast = false, bool texture = false) {
  return {n, a, r, action, amount, fast, DoorKey::kNone, texture, {}};
}
constexpr LineSpecial Other(int16_t n, Activation a, bool r, std::string_view kind) {
  return {n, a, r, Action::kUnsupported, 0, false, DoorKey::kNone, false, kind};
}

constexpr Action OWC = Action::kDoorOpenWaitClose, Open = Action::kDoorOpen,
                 Close = Action::kDoorClose, CWO = Action::kDoorCloseWaitOpen, Lift = Action::kLift,
                 ToHighest = Action::kFloorLowerToHighestNeighbour,
                 ToLowest = Action::kFloorLowerToLowestNeighbour,
                 ToHighest8 = Action::kFloorLowerToHighestNeighbourPlus8,
                 ToCeiling = Action::kFloorRaiseToLowestNeighbourCeiling,
                 ToNext = Action::kFloorRaiseToNextHigherNeighbour, By = Action::kFloorRaiseBy,
                 CeilUp = Action::kCeilingRaiseToHighestNeighbour,
                 CeilDown = Action::kCeilingLowerToFloor,
                 CeilDown8 = Action::kCeilingLowerToFloorPlus8, Light = Action::kLightTo,
                 Brightest = Action::kLightToBrightestNeighbour,
                 Dimmest = Action::kLightToDimmestNeighbour;
constexpr bool kFast = true, kTexture = true;
constexpr DoorKey Blue = DoorKey::kBlue, Yellow = DoorKey::kYellow, Red = DoorKey::kRed;

// The line specials of the DOOM games, by number. The "change texture" floors move as the
// others do; their texture change is not converted.
constexpr std::array kLineSpecials = {
    Door(1, D, kRepeat, OWC),
    Door(2, W, kOnce, Open),
    Door(3, W, kOnce, Close),
    Door(4, W, kOnce, OWC),
    Move(5, W, kOnce, ToCeiling),
    Other(6, W, kOnce, "crusher"),
    Other(7, S, kOnce, "stairs"),
    Other(8, W, kOnce, "stairs"),
    Other(9, S, kOnce, "donut"),
    Move(10, W, kOnce, Lift),
    LineSpecial{11, S, kOnce, Action::kExit, 0, false, DoorKey::kNone, false, {}},
    Move(12, W, kOnce, Brightest),
    Move(13, W, kOnce, Light, 255),
    Move(14, S, kOnce, By, 32, false, kTexture),
    Move(15, S, kOnce, By, 24, false, kTexture),
    Door(16, W, kOnce, CWO),
    Other(17, W, kOnce, "blinking light"),
    Move(18, S, kOnce, ToNext),
    Move(19, W, kOnce, ToHighest),
    Move(20, S, kOnce, ToNext, 0, false, kTexture),
    Move(21, S, kOnce, Lift),
    Move(22, W, kOnce, ToNext, 0, false, kTexture),
    Move(23, S, kOnce, ToLowest),
    Move(24, G, kOnce, ToCeiling),
    Other(25, W, kOnce, "crusher"),
    Door(26, D, kRepeat, OWC, false, Blue),
    Door(27, D, kRepeat, OWC, false, Yellow),
    Door(28, D, kRepeat, OWC, false, Red),
    Door(29, S, kOnce, OWC),
    Other(30, W, kOnce, "floor raised by a texture's height"),
    Door(31, D, kOnce, Open),
    Door(32, D, kOnce, Open, false, Blue),
    Door(33, D, kOnce, Open, false, Red),
    Door(34, D, kOnce, Open, false, Yellow),
    Move(35, W, kOnce, Light, 35),
    Move(36, W, kOnce, ToHighest8, 0, kFast),
    Move(37, W, kOnce, ToLowest, 0, false, kTexture),
    Move(38, W, kOnce, ToLowest),
    Other(39, W, kOnce, "teleporter"),
    Move(40, W, kOnce, CeilUp),
    Move(41, S, kOnce, CeilDown),
    Door(42, S, kRepeat, Close),
    Move(43, S, kRepeat, CeilDown),
    Move(44, W, kOnce, CeilDown8),
    Move(45, S, kRepeat, ToHighest),
    Door(46, G, kRepeat, Open),
    Move(47, G, kOnce, ToNext, 0, false, kTexture),
    Other(48, D, kRepeat, "scrolling wall"),
    Other(49, S, kOnce, "crusher"),
    Door(50, S, kOnce, Close),
    LineSpecial{51, S, kOnce, Action::kSecretExit, 0, false, DoorKey::kNone, false, {}},
    LineSpecial{52, W, kOnce, Action::kExit, 0, false, DoorKey::kNone, false, {}},
    Other(53, W, kOnce, "perpetual lift"),
    Other(54, W, kOnce, "perpetual lift"),
    Other(55, S, kOnce, "crushing floor"),
    Other(56, W, kOnce, "crushing floor"),
    Other(57, W, kOnce, "crusher"),
    Move(58, W, kOnce, By, 24),
    Move(59, W, kOnce, By, 24, false, kTexture),
    Move(60, S, kRepeat, ToLowest),
    Door(61, S, kRepeat, Open),
    Move(62, S, kRepeat, Lift),
    Door(63, S, kRepeat, OWC),
    Move(64, S, kRepeat, ToCeiling),
    Other(65, S, kRepeat, "crushing floor"),
    Move(66, S, kRepeat, By, 24, false, kTexture),
    Move(67, S, kRepeat, By, 32, false, kTexture),
    Move(68, S, kRepeat, ToNext, 0, false, kTexture),
    Move(69, S, kRepeat, ToNext),
    Move(70, S, kRepeat, ToHighest8, 0, kFast),
    Move(71, S, kOnce, ToHighest8, 0, kFast),
    Move(72, W, kRepeat, CeilDown8),
    Other(73, W, kRepeat, "crusher"),
    Other(74, W, kRepeat, "crusher"),
    Door(75, W, kRepeat, Close),
    Door(76, W, kRepeat, CWO),
    Other(77, W, kRepeat, "crusher"),
    Move(79, W, kRepeat, Light, 35),
    Move(80, W, kRepeat, Brightest),
    Move(81, W, kRepeat, Light, 255),
    Move(82, W, kRepeat, ToLowest),
    Move(83, W, kRepeat, ToHighest),
    Move(84, W, kRepeat, ToLowest, 0, false, kTexture),
    Door(86, W, kRepeat, Open),
    Other(87, W, kRepeat, "perpetual lift"),
    Move(88, W, kRepeat, Lift),
    Other(89, W, kRepeat, "perpetual lift"),
    Door(90, W, kRepeat, OWC),
    Move(91, W, kRepeat, ToCeiling),
    Move(92, W, kRepeat, By, 24),
    Move(93, W, kRepeat, By, 24, false, kTexture),
    Other(94, W, kRepeat, "crushing floor"),
    Move(95, W, kRepeat, ToNext, 0, false, kTexture),
    Other(96, W, kRepeat, "floor raised by a texture's height"),
    Other(97, W, kRepeat, "teleporter"),
    Move(98, W, kRepeat, ToHighest8, 0, kFast),
    Door(99, S, kRepeat, Open, kFast, Blue),
    Other(100, W, kOnce, "stairs"),
    Move(101, S, kOnce, ToCeiling),
    Move(102, S, kOnce, ToHighest),
    Door(103, S, kOnce, Open),
    Move(104, W, kOnce, Dimmest),
    Door(105, W, kRepeat, OWC, kFast),
    Door(106, W, kRepeat, Open, kFast),
    Door(107, W, kRepeat, Close, kFast),
    Door(108, W, kOnce, OWC, kFast),
    Door(109, W, kOnce, Open, kFast),
    Door(110, W, kOnce, Close, kFast),
    Door(111, S, kOnce, OWC, kFast),
    Door(112, S, kOnce, Open, kFast),
    Door(113, S, kOnce, Close, kFast),
    Door(114, S, kRepeat, OWC, kFast),
    Door(115, S, kRepeat, Open, kFast),
    Door(116, S, kRepeat, Close, kFast),
    Door(117, D, kRepeat, OWC, kFast),
    Door(118, D, kOnce, Open, kFast),
    Move(119, W, kOnce, ToNext),
    Move(120, W, kRepeat, Lift, 0, kFast),
    Move(121, W, kOnce, Lift, 0, kFast),
    Move(122, S, kOnce, Lift, 0, kFast),
    Move(123, S, kRepeat, Lift, 0, kFast),
    LineSpecial{124, W, kOnce, Action::kSecretExit, 0, false, DoorKey::kNone, false, {}},
    Other(125, W, kOnce, "teleporter"),
    Other(126, W, kRepeat, "teleporter"),
    Other(127, S, kOnce, "stairs"),
    Move(128, W, kRepeat, ToNext),
    Move(129, W, kRepeat, ToNext, 0, kFast),
    Move(130, W, kOnce, ToNext, 0, kFast),
    Move(131, S, kOnce, ToNext, 0, kFast),
    Move(132, S, kRepeat, ToNext, 0, kFast),
    Door(133, S, kOnce, Open, kFast, Blue),
    Door(134, S, kRepeat, Open, kFast, Red),
    Door(135, S, kOnce, Open, kFast, Red),
    Door(136, S, kRepeat, Open, kFast, Yellow),
    Door(137, S, kOnce, Open, kFast, Yellow),
    Move(138, S, kRepeat, Light, 255),
    Move(139, S, kRepeat, Light, 35),
    Move(140, S, kOnce, By, 512),
    Other(141, W, kOnce, "crusher"),
};

static_assert(std::is_sorted(kLineSpecials.begin(), kLineSpecials.end(),
                             [](const LineSpecial& a, const LineSpecial& b) {
                               return a.number < b.number;
                             }));

// DF has two damage flags, DOOM three strengths (5, 10 and 20 per cent): the middle one
// is taken as low damage. Our choice; change it here.
constexpr uint32_t kLowDamage = 2048, kHighDamage = 4096, kSecret = 524288;

}  // namespace

std::optional<LineSpecial> FindLineSpecial(int16_t number) {
  auto it = std::lower_bound(kLineSpecials.begin(), kLineSpecials.end(), number,
                             [](const LineSpecial& s, int16_t n) { return s.number < n; });
  if (it == kLineSpecials.end() || it->number != number) return std::nullopt;
  return *it;
}

SectorTypeFlags SectorTypeAsFlags(int16_t type) {
  switch (type) {
    case 7:  // 5 per cent
    case 5:  // 10 per cent
      return {kLowDamage, true};
    case 16:  // 20 per cent
      return {kHighDamage, true};
    case 9:
      return {kSecret, true};
    default:
      return {0, false};
  }
}

std::string_view SectorTypeName(int16_t type) {
  switch (type) {
    case 0:
      return "normal";
    case 1:
      return "light blinks randomly";
    case 2:
      return "light blinks every half second";
    case 3:
      return "light blinks every second";
    case 4:
      return "damage 20% with blinking light";
    case 5:
      return "damage 10%";
    case 7:
      return "damage 5%";
    case 8:
      return "light glows";
    case 9:
      return "secret";
    case 10:
      return "door closes after 30 seconds";
    case 11:
      return "damage 20% and end of level";
    case 12:
      return "light blinks every half second, in step";
    case 13:
      return "light blinks every second, in step";
    case 14:
      return "door opens after 5 minutes";
    case 16:
      return "damage 20%";
    case 17:
      return "light flickers";
    default:
      return "unknown sector type";
  }
}

}  // namespace wadlevel
