#include "wadlevel/mission_scripts.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace wadlevel {
namespace {

enum class Surface { kFloor, kCeiling, kLight };

Surface SurfaceOf(Action a) {
  switch (a) {
    case Action::kDoorOpenWaitClose:
    case Action::kDoorOpen:
    case Action::kDoorClose:
    case Action::kDoorCloseWaitOpen:
    case Action::kCeilingRaiseToHighestNeighbour:
    case Action::kCeilingLowerToFloor:
    case Action::kCeilingLowerToFloorPlus8:
      return Surface::kCeiling;
    case Action::kLightTo:
    case Action::kLightToBrightestNeighbour:
    case Action::kLightToDimmestNeighbour:
      return Surface::kLight;
    default:
      return Surface::kFloor;
  }
}

const char* ElevatorType(Surface s) {
  switch (s) {
    case Surface::kFloor:
      return "move_floor";
    case Surface::kCeiling:
      return "move_ceiling";
    case Surface::kLight:
      return "change_light";
  }
  return "";
}

const char* KeyName(DoorKey key) {
  switch (key) {
    case DoorKey::kBlue:
      return "blue";
    case DoorKey::kYellow:
      return "yellow";
    case DoorKey::kRed:
      return "red";
    case DoorKey::kNone:
      break;
  }
  return "";
}

std::string ActivationName(const LineSpecial& s) {
  const char* how = s.activation == Activation::kManual   ? "manual"
                    : s.activation == Activation::kSwitch ? "switch"
                    : s.activation == Activation::kWalk   ? "walk-over"
                                                          : "shoot";
  return std::string(how) + (s.repeatable ? ", repeatable" : ", once");
}

// A DOOM height as the LEV's altitude.
double Altitude(int height) {
  return -height / 8.0;
}

level::InfStop Stop(double value, level::InfStopAction action, double seconds = 0) {
  level::InfStop stop;
  stop.value = value;
  stop.action = action;
  stop.seconds = seconds;
  return stop;
}
constexpr auto kHold = level::InfStopAction::kHold, kTerminate = level::InfStopAction::kTerminate,
               kSeconds = level::InfStopAction::kSeconds;

// The heights of a sector's neighbours, by what DOOM looks for.
struct Around {
  const MapData& map;
  int s;
  const wad::MapSector& Own() const { return map.sectors[static_cast<size_t>(s)]; }
  const std::vector<int>& Neighbours() const { return map.neighbours[static_cast<size_t>(s)]; }
  template <typename Field, typename Better>
  std::optional<int> Best(Field field, Better better) const {
    std::optional<int> best;
    for (int n : Neighbours()) {
      const int v = field(map.sectors[static_cast<size_t>(n)]);
      if (!best || better(v, *best)) best = v;
    }
    return best;
  }
  static int Floor(const wad::MapSector& s) { return s.floorHeight; }
  static int Ceiling(const wad::MapSector& s) { return s.ceilingHeight; }
  static int Light(const wad::MapSector& s) { return s.light; }
  std::optional<int> Lowest(int (*field)(const wad::MapSector&)) const {
    return Best(field, [](int a, int b) { return a < b; });
  }
  std::optional<int> Highest(int (*field)(const wad::MapSector&)) const {
    return Best(field, [](int a, int b) { return a > b; });
  }
  int NextHigherFloor() const {
    std::optional<int> next;
    for (int n : Neighbours()) {
      const int v = map.sectors[static_cast<size_t>(n)].floorHeight;
      if (v > Own().floorHeight && (!next || v < *next)) next = v;
    }
    return next.value_or(Own().floorHeight);
  }
};

// The elevator of one special on one sector; nothing when DOOM's move has no target
// there (a move to a neighbour's height in a sector without neighbours).
std::optional<level::InfClass> ElevatorOf(const LineSpecial& special, const Around& around,
                                          const level::LevSector& lev) {
  level::InfClass c;
  c.kind = "elevator";
  const Surface surface = SurfaceOf(special.action);
  c.type = ElevatorType(surface);
  const wad::MapSector& own = around.Own();
  const double floorNow = lev.floorAltitude, ceilingNow = lev.ceilingAltitude;
  auto once = [&](double now, double target, double speed) {
    c.stops = {Stop(now, kHold), Stop(target, kTerminate)};
    c.speed = speed;
  };
  const double doorSpeed = special.fast ? kFastDoorSpeed : kDoorSpeed;
  const double floorSpeed = special.fast ? kTurboFloorSpeed : kFloorSpeed;
  std::optional<int> v;
  switch (special.action) {
    case Action::kDoorOpenWaitClose:
    case Action::kDoorOpen:
      if (!(v = around.Lowest(Around::Ceiling))) return std::nullopt;
      c.stops = {Stop(ceilingNow, kHold), special.action == Action::kDoorOpen
                                              ? Stop(Altitude(*v - kDoorGap), kTerminate)
                                              : Stop(Altitude(*v - kDoorGap), kSeconds, kDoorWait)};
      c.speed = doorSpeed;
      break;
    case Action::kDoorClose:
      once(ceilingNow, Altitude(own.floorHeight), doorSpeed);
      break;
    case Action::kDoorCloseWaitOpen:
      c.stops = {Stop(ceilingNow, kHold),
                 Stop(Altitude(own.floorHeight), kSeconds, kClosedDoorWait)};
      c.speed = doorSpeed;
      break;
    case Action::kLift: {
      const int bottom =
          std::min(int{own.floorHeight}, around.Lowest(Around::Floor).value_or(own.floorHeight));
      c.stops = {Stop(floorNow, kHold), Stop(Altitude(bottom), kSeconds, kLiftWait)};
      c.speed = special.fast ? kFastLiftSpeed : kLiftSpeed;
      break;
    }
    case Action::kFloorLowerToHighestNeighbour:
      if (!(v = around.Highest(Around::Floor))) return std::nullopt;
      once(floorNow, Altitude(*v), floorSpeed);
      break;
    case Action::kFloorLowerToLowestNeighbour:
      once(floorNow,
           Altitude(std::min(int{own.floorHeight},
                             around.Lowest(Around::Floor).value_or(own.floorHeight))),
           floorSpeed);
      break;
    case Action::kFloorLowerToHighestNeighbourPlus8:
      if (!(v = around.Highest(Around::Floor))) return std::nullopt;
      once(floorNow, Altitude(*v == own.floorHeight ? *v : *v + 8), floorSpeed);
      break;
    case Action::kFloorRaiseToLowestNeighbourCeiling:
      if (!(v = around.Lowest(Around::Ceiling))) return std::nullopt;
      once(floorNow, Altitude(std::min(*v, int{own.ceilingHeight})), floorSpeed);
      break;
    case Action::kFloorRaiseToNextHigherNeighbour:
      once(floorNow, Altitude(around.NextHigherFloor()), floorSpeed);
      break;
    case Action::kFloorRaiseBy:
      once(floorNow, Altitude(own.floorHeight + special.amount), floorSpeed);
      break;
    case Action::kCeilingRaiseToHighestNeighbour:
      if (!(v = around.Highest(Around::Ceiling))) return std::nullopt;
      once(ceilingNow, Altitude(*v), kFloorSpeed);
      break;
    case Action::kCeilingLowerToFloor:
      once(ceilingNow, Altitude(own.floorHeight), kFloorSpeed);
      break;
    case Action::kCeilingLowerToFloorPlus8:
      once(ceilingNow, Altitude(own.floorHeight + 8), kFloorSpeed);
      break;
    case Action::kLightTo:
      once(lev.ambient, special.amount >> 3, kLightSpeed);
      break;
    case Action::kLightToBrightestNeighbour:
      once(lev.ambient, (around.Highest(Around::Light).value_or(0) & 255) >> 3, kLightSpeed);
      break;
    case Action::kLightToDimmestNeighbour:
      once(lev.ambient,
           (std::min(int{own.light}, around.Lowest(Around::Light).value_or(own.light)) & 255) >> 3,
           kLightSpeed);
      break;
    default:
      return std::nullopt;
  }
  if (special.key != DoorKey::kNone) c.key = KeyName(special.key);
  return c;
}

class ScriptBuilder {
 public:
  ScriptBuilder(const MapData& map, MissionGeometry& geometry, MissionTally& tally)
      : map_(map), geometry_(geometry), tally_(tally) {
    // A sector with the door flag is moved by the game itself.
    for (int s = 0; s < geometry.converted; ++s)
      if (geometry.sectors[static_cast<size_t>(s)].flags & kDoorFlag)
        moved_[{s, Surface::kCeiling}] = {-1, s, -1};
  }

  void Line(int j) {
    const wad::MapLinedef& line = map_.linedefs[static_cast<size_t>(j)];
    about_ = "line " + std::to_string(j) + ": special " + std::to_string(line.special);
    const std::optional<LineSpecial> special = FindLineSpecial(line.special);
    if (!special) return LeaveOut("unknown special " + std::to_string(line.special));
    about_ += " (" + ActivationName(*special) + ")";
    if (special->action == Action::kUnsupported)
      return LeaveOut(std::string(special->unsupported) + " (line special)");
    if (special->activation == Activation::kManual) return ManualDoor(j, *special);
    const int front = geometry_.frontWall[static_cast<size_t>(j)];
    if (front < 0) return LeaveOut("special line without a front side");
    const bool exit = special->action == Action::kExit || special->action == Action::kSecretExit;
    level::InfClass trigger = Trigger(*special);
    const int frontSector = map_.SideSector(j, false);
    if (exit) {
      level::InfMessage done;
      done.target.sector = kCompleteSector;
      done.message = std::string(level::kGoalMessage);
      done.goal = 0;
      trigger.messages.push_back(done);
      hasExit_ = true;
      Detail(special->action == Action::kExit ? "exit" : "secret exit, taken as the exit");
    } else {
      if (line.tag == 0) return LeaveOut("tagged special of tag 0");
      const std::vector<int>& tagged = map_.Tagged(line.tag);
      if (tagged.empty()) return LeaveOut("special whose tag no sector has");
      const Surface surface = SurfaceOf(special->action);
      std::vector<int> clients;
      for (int s : tagged) {
        std::optional<level::InfClass> elevator =
            ElevatorOf(*special, Around{map_, s}, geometry_.sectors[static_cast<size_t>(s)]);
        if (!elevator) {
          Count(Outcome::kLeftOut, "move to a neighbour's height without neighbours");
          Detail("sector " + std::to_string(s) + " left out (no neighbouring sector)");
          continue;
        }
        if (!Move(s, surface, std::move(*elevator), j)) continue;
        clients.push_back(s);
      }
      // Each sector it would have moved is counted already.
      if (clients.empty()) return Detail("left out (moves no sector)");
      std::string names;
      for (int s : clients) {
        trigger.clients.push_back({{Name(s), -1}, 0});
        names += " " + Name(s);
      }
      if (special->changesTexture) {
        Count(Outcome::kApproximated, "floor's change of texture");
        names += " (its change of texture left out)";
      }
      Detail(std::string(ElevatorType(surface)) + " of" + names);
    }
    if (!special->repeatable) {
      level::InfMessage off;
      off.target = {Name(frontSector), front};
      off.message = kTriggerOff;
      trigger.messages.push_back(off);
    }
    level::InfItem item;
    item.kind = std::string(level::kInfLine);
    item.name = Name(frontSector);
    item.num = front;
    item.classes.push_back(std::move(trigger));
    lines_.push_back(std::move(item));
  }

  MissionScripts Finish(const std::string& levelName) {
    MissionScripts out;
    out.file.levelName = levelName;
    out.hasExit = hasExit_;
    for (auto& [s, classes] : elevators_) {
      level::InfItem item;
      item.kind = std::string(level::kInfSector);
      item.name = Name(s);
      item.classes = std::move(classes);
      out.file.items.push_back(std::move(item));
    }
    for (level::InfItem& item : lines_) out.file.items.push_back(std::move(item));
    level::InfItem complete;
    complete.kind = std::string(level::kInfSector);
    complete.name = kCompleteSector;
    level::InfClass& c = complete.classes.emplace_back();
    c.kind = "elevator";
    c.type = "move_floor";
    c.stops = {Stop(kCompleteFloor, kHold), Stop(kCompleteDone, level::InfStopAction::kComplete)};
    out.file.items.push_back(std::move(complete));
    for (const level::InfItem& item : out.file.items)
      for (const level::InfClass& k : item.classes)
        ++out.classes[k.type.empty() ? k.kind : k.kind + " " + k.type];
    return out;
  }

 private:
  static constexpr uint32_t kDoorFlag = 2;
  static constexpr int16_t kManualDoorSpecial = 1;
  // The elevator that moves a surface: elevators_[sector][index], or the game's own
  // door (index -1).
  struct MovedBy {
    int index = -1;
    int sector = -1;
    int line = -1;
  };

  level::InfClass& Elevator(const MovedBy& m) {
    return elevators_[m.sector][static_cast<size_t>(m.index)];
  }

  static bool SameMotion(const level::InfClass& a, const level::InfClass& b) {
    auto stopsEqual = [](const level::InfStop& x, const level::InfStop& y) {
      return x.value == y.value && x.action == y.action && x.seconds == y.seconds;
    };
    return a.type == b.type && a.speed == b.speed && a.key == b.key &&
           std::equal(a.stops.begin(), a.stops.end(), b.stops.begin(), b.stops.end(), stopsEqual);
  }

  // Gives the surface its elevator, or finds that it has the same one already; false
  // when another special moves it (counted).
  bool Move(int s, Surface surface, level::InfClass elevator, int j) {
    auto it = moved_.find({s, surface});
    if (it == moved_.end()) {
      std::vector<level::InfClass>& list = elevators_[s];
      moved_[{s, surface}] = {static_cast<int>(list.size()), s, j};
      list.push_back(std::move(elevator));
      return true;
    }
    if (it->second.index >= 0 && SameMotion(Elevator(it->second), elevator)) return true;
    Count(Outcome::kLeftOut, "sector already moved");
    Detail("sector " + std::to_string(s) + " left out (already moved " +
           (it->second.index < 0 ? std::string("as a door of its own")
                                 : "by line " + std::to_string(it->second.line)) +
           ")");
    return false;
  }

  void Count(Outcome outcome, const std::string& kind) { tally_.Count(outcome, kind); }
  void Detail(const std::string& what) { tally_.Detail(about_ + ": " + what); }
  void LeaveOut(const std::string& kind) {
    Count(Outcome::kLeftOut, kind);
    Detail("left out (" + kind + ")");
  }

  std::string Name(int s) {
    level::LevSector& sector = geometry_.sectors[static_cast<size_t>(s)];
    if (sector.name.empty()) sector.name = SectorName(s);
    return sector.name;
  }

  static level::InfClass Trigger(const LineSpecial& special) {
    level::InfClass c;
    c.kind = "trigger";
    if (special.activation == Activation::kSwitch) c.type = "switch1";
    if (special.activation == Activation::kWalk) c.eventMask = kWalkEventMask;
    if (special.activation == Activation::kShoot) c.eventMask = kShootEventMask;
    return c;
  }

  void ManualDoor(int j, const LineSpecial& special) {
    const int s = map_.SideSector(j, true);
    if (s < 0) return LeaveOut("manual door without a sector behind it");
    auto it = moved_.find({s, Surface::kCeiling});
    if (special.number == kManualDoorSpecial)
      return Detail("door of sector " + std::to_string(s) + " (its door flag)");
    std::optional<level::InfClass> door =
        ElevatorOf(special, Around{map_, s}, geometry_.sectors[static_cast<size_t>(s)]);
    if (!door) return LeaveOut("move to a neighbour's height without neighbours");
    door->eventMask = kUseKeyEventMask;
    if (it != moved_.end() && it->second.index >= 0 && SameMotion(Elevator(it->second), *door)) {
      Elevator(it->second).eventMask = kUseKeyEventMask;
      return Detail("door of " + Name(s) + ", as line " + std::to_string(it->second.line));
    }
    if (!Move(s, Surface::kCeiling, std::move(*door), j)) return;
    std::string what = "door of " + Name(s) + " opened by the use key";
    if (special.key != DoorKey::kNone) what += std::string(", key ") + KeyName(special.key);
    if (special.action == Action::kDoorOpen) {
      // DOOM's door stays open and may still be moved by another special; DF's elevator
      // ends at its last stop.
      Count(Outcome::kApproximated, "manual door that stays open");
      what += " (stays open: approximated)";
    }
    Detail(what);
  }

  const MapData& map_;
  MissionGeometry& geometry_;
  MissionTally& tally_;
  std::string about_;
  std::map<std::pair<int, Surface>, MovedBy> moved_;
  std::map<int, std::vector<level::InfClass>> elevators_;  // by sector
  std::vector<level::InfItem> lines_;
  bool hasExit_ = false;
};

}  // namespace

std::string SectorName(int s) {
  return "s" + std::to_string(s);
}

MissionScripts ConvertSpecials(const MapData& map, MissionGeometry& geometry,
                               const std::string& levelName, MissionTally& tally) {
  ScriptBuilder builder(map, geometry, tally);
  for (size_t j = 0; j < map.linedefs.size(); ++j)
    if (map.linedefs[j].special != 0) builder.Line(static_cast<int>(j));
  return builder.Finish(levelName);
}

}  // namespace wadlevel
