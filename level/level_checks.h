// The check functions of the check table (check_table.cpp), by the file they look at.
// Each adds its findings through the CheckOut it is given and reads nothing itself
// beyond the chain's lookups of names.
#pragma once

#include "level/check_table.h"
#include "level/checked_level.h"

namespace level {

// The LEV's geometry (lev_checks.cpp).
void CheckTextureIndices(const CheckedLevel& level, CheckOut& out);
void CheckAdjoinRange(const CheckedLevel& level, CheckOut& out);
void CheckAdjoinMirror(const CheckedLevel& level, CheckOut& out);
void CheckSectorLoops(const CheckedLevel& level, CheckOut& out);
void CheckPalette(const CheckedLevel& level, CheckOut& out);
void CheckFloorBelowCeiling(const CheckedLevel& level, CheckOut& out);
void CheckClosedSectors(const CheckedLevel& level, CheckOut& out);

// The textures the LEV names (texture_checks.cpp).
void CheckTexturesFound(const CheckedLevel& level, CheckOut& out);
void CheckTexturesParse(const CheckedLevel& level, CheckOut& out);
void CheckWallTextureHeights(const CheckedLevel& level, CheckOut& out);
void CheckFlatSizes(const CheckedLevel& level, CheckOut& out);

// The objects (object_checks.cpp).
void CheckObjectData(const CheckedLevel& level, CheckOut& out);
void CheckObjectFiles(const CheckedLevel& level, CheckOut& out);
void CheckPlayerMissing(const CheckedLevel& level, CheckOut& out);
void CheckPlayerTwice(const CheckedLevel& level, CheckOut& out);
void CheckPlayerPlace(const CheckedLevel& level, CheckOut& out);
void CheckObjectsInside(const CheckedLevel& level, CheckOut& out);
void CheckObjectDiff(const CheckedLevel& level, CheckOut& out);

// The scripts (inf_checks.cpp).
void CheckInfAddresses(const CheckedLevel& level, CheckOut& out);
void CheckInfNamesUnique(const CheckedLevel& level, CheckOut& out);
void CheckInfTargets(const CheckedLevel& level, CheckOut& out);
void CheckCompleteElevator(const CheckedLevel& level, CheckOut& out);
void CheckCompleteStop(const CheckedLevel& level, CheckOut& out);
void CheckTriggersAct(const CheckedLevel& level, CheckOut& out);

// The goals (gol_checks.cpp).
void CheckGoalNumbers(const CheckedLevel& level, CheckOut& out);
void CheckGoalsFired(const CheckedLevel& level, CheckOut& out);

// The level list (list_checks.cpp).
void CheckListedLevels(const CheckedList& list, CheckOut& out);

// The names the scripts address sectors by, compared as the game compares them.
bool SameSectorName(std::string_view a, std::string_view b);

// The elevator whose last stop ends the level.
inline constexpr std::string_view kCompleteElevator = "complete";

}  // namespace level
