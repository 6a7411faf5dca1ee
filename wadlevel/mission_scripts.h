// The scripts of a mission: DOOM's line specials as DF elevators and triggers, and the
// elevator `complete` that ends the level.
//
// - A tagged special moves every sector of its tag: a door the ceiling, a lift or a
//   floor the floor, a light change the light, each an elevator of that sector with an
//   item of its own; the line becomes a trigger on the wall of its right (front) side,
//   with one client for each sector it moves. Switch lines are `trigger switch1`, walk
//   lines a trigger fired by crossing the line either way, shoot lines one fired by a
//   shot. A line that fires once turns itself off after firing.
// - Exit lines send the message that completes goal 0, which moves `complete` to its
//   stop that ends the level.
// - Manual doors of special 1 keep the door flag of the geometry; the other manual doors
//   become ceiling elevators opened by the use key on their walls, with the key DOOM
//   asks for.
// - A surface of a sector moves for the first special that moves it; another special
//   moving it again is left out ("sector already moved"). A special is converted whole
//   or left out and counted by kind, never written half-way.
//
// Stops are absolute, in the LEV's altitudes (a DOOM height h is at −h/8); the first
// stop is where the surface is in the map. The choices below that DOOM's behaviour does
// not settle are guesses, each in one constant.
#pragma once

#include <map>
#include <string>

#include "level/inf_file.h"
#include "wadlevel/doom_specials.h"
#include "wadlevel/map_data.h"
#include "wadlevel/mission_geometry.h"
#include "wadlevel/mission_tally.h"

namespace wadlevel {

// DOOM moves a surface some units a tic at 35 tics a second; a DF speed is level units
// (DOOM's / 8) a second.
constexpr double DoomSpeed(int unitsPerTic) {
  return unitsPerTic * 35.0 / 8.0;
}
inline constexpr double kDoorSpeed = DoomSpeed(2), kFastDoorSpeed = DoomSpeed(8),
                        kLiftSpeed = DoomSpeed(4), kFastLiftSpeed = DoomSpeed(8),
                        kFloorSpeed = DoomSpeed(1), kTurboFloorSpeed = DoomSpeed(4);
// DOOM's light changes are instant; speed 0 is taken as the same in DF (a guess).
inline constexpr double kLightSpeed = 0;
// Seconds: a door waits 150 tics open, a lift 105 tics down, a closed door 30 seconds.
inline constexpr double kDoorWait = 4, kLiftWait = 3, kClosedDoorWait = 30;
// A door opens to this many DOOM units below the lowest neighbouring ceiling.
inline constexpr int kDoorGap = 4;
// What fires a trigger: crossing the line from the front or the back; a shot or punch;
// the use key on a wall from the front or the back (the manual doors' elevators).
inline constexpr int32_t kWalkEventMask = 1 | 2, kShootEventMask = 256, kUseKeyEventMask = 16 | 32;
// The message a one-shot trigger sends itself after firing.
inline constexpr const char* kTriggerOff = "master_off";

// The name given to converted sector s when an item addresses it.
std::string SectorName(int s);

struct MissionScripts {
  level::InfFile file;
  bool hasExit = false;
  // The items' classes counted by kind and type ("elevator move_floor", "trigger
  // switch1"), for the report.
  std::map<std::string, int> classes;
};

// The scripts of the map, the elevator of the sector `complete` (which the geometry
// holds) among them; names every converted sector that an item addresses.
MissionScripts ConvertSpecials(const MapData& map, MissionGeometry& geometry,
                               const std::string& levelName, MissionTally& tally);

}  // namespace wadlevel
