#include "level/check_table.h"

#include <stdexcept>

#include "level/lev_reader.h"
#include "level/level_checks.h"
#include "level/level_text.h"

namespace level {
namespace {

constexpr Severity kError = Severity::kError;
constexpr Severity kWarning = Severity::kWarning;

const CheckRow kChecks[] = {
    // Finding and reading the files.
    {kCheckLevMissing,
     kError,
     {},
     "the level's LEV file is in none of the archives (or the folder), nor any --with archive"},
    {kCheckFileMissing,
     kWarning,
     {},
     "the level's O, INF or GOL file is missing: the game takes the replaced level's"},
    {kCheckUnreadable,
     kError,
     {},
     "a file the archive or folder lists cannot be read, such as an entry whose data lies "
     "outside the archive"},
    {kCheckArchive, kError, {}, "an archive whose directory cannot be read"},
    // The text of every file.
    {kCheckMagic,
     kError,
     {},
     "the first line is not the file's magic line (LEV 2.1, O 1.1, INF 1.0, GOL 1.0), or "
     "something stands before it: the game refuses the whole file"},
    {kCheckParse, kError, {}, "a line of no form the file's format knows"},
    {kCheckNumber, kError, {}, "a word where a number belongs"},
    {kCheckCount,
     kError,
     {},
     "a count line (TEXTURES, NUMSECTORS, VERTICES, WALLS, PODS, SPRS, FMES, SOUNDS, "
     "OBJECTS, items, LEVELS) that the entries after it do not match"},
    // The LEV's geometry.
    {kCheckLevVertex, kError, {}, "a wall's LEFT or RIGHT vertex is not one of its sector's"},
    {"lev.texture-index", kError, CheckTextureIndices,
     "a floor, ceiling or wall texture number (MID, TOP, BOT, SIGN) outside the TEXTURES list"},
    {"lev.adjoin-range", kError, CheckAdjoinRange,
     "a wall's ADJOIN or WALK is not a sector, or its MIRROR not a wall of the adjoined sector"},
    {"lev.adjoin-mirror", kError, CheckAdjoinMirror,
     "an adjoin that is not mirrored: sector A wall w adjoins B wall m exactly when B wall m "
     "adjoins A wall w, and the two join the same two vertices in opposite directions"},
    {"lev.loop", kError, CheckSectorLoops, "a sector's walls do not join into closed loops"},
    {"lev.palette", kWarning, CheckPalette,
     "the level's PALETTE file is in none of the archives (the game's own are found with --with)"},
    {"lev.floor-ceiling", kError, CheckFloorBelowCeiling, "a sector's floor is above its ceiling"},
    {"lev.closed", kWarning, CheckClosedSectors,
     "a sector's floor and ceiling are at one altitude, and it is neither a door nor moved by "
     "an INF item"},
    // The textures.
    {"bm.missing", kWarning, CheckTexturesFound,
     "a texture the LEV names is in none of the archives (the game's own are found with --with)"},
    {"bm.format", kError, CheckTexturesParse, "a texture that is not a BM the game can take"},
    {"bm.height", kError, CheckWallTextureHeights,
     "a texture used on walls whose height is not a power of two"},
    {"bm.flat-size", kWarning, CheckFlatSizes,
     "a texture used on a floor or a ceiling (other than a sky) that is not 64 x 64"},
    // The objects.
    {"o.data", kError, CheckObjectData,
     "a SPRITE, FRAME, 3D or SOUND object's DATA is outside its table (SPRS, FMES, PODS, SOUNDS)"},
    {"o.file-missing", kWarning, CheckObjectFiles,
     "a file of the PODS, SPRS, FMES or SOUNDS tables is in none of the archives (the game's "
     "own are found with --with)"},
    {"o.player-missing", kError, CheckPlayerMissing, "no SPIRIT object with LOGIC: PLAYER"},
    {"o.player-twice", kWarning, CheckPlayerTwice, "more than one SPIRIT with LOGIC: PLAYER"},
    {"o.player-place", kError, CheckPlayerPlace,
     "the player is in no sector, or not between its floor and ceiling: the game crashes"},
    {"o.outside", kWarning, CheckObjectsInside, "an object in no sector"},
    {"o.diff", kWarning, CheckObjectDiff, "an object's DIFF is not one of -3 to 3"},
    // The scripts.
    {"inf.address", kError, CheckInfAddresses,
     "an item names a sector that the LEV has not, or a line item a wall its sector has not"},
    {"inf.name-unique", kWarning, CheckInfNamesUnique,
     "a sector name the INF uses names more than one sector: the game sends the message to one "
     "of them"},
    {"inf.target", kError, CheckInfTargets,
     "a client: or message: names a sector (or a wall, NAME(NUM)) that the LEV has not"},
    {"inf.complete-missing", kWarning, CheckCompleteElevator,
     "the GOL has TRIG goals but the INF no elevator named complete: the level cannot end"},
    {"inf.complete-stop", kWarning, CheckCompleteStop,
     "the elevator complete does not end with a complete stop: the level cannot end"},
    {"inf.trigger-empty", kWarning, CheckTriggersAct, "a trigger with no client: and no message:"},
    // The goals.
    {"gol.duplicate", kWarning, CheckGoalNumbers, "two goals of one number"},
    {"gol.unfired", kWarning, CheckGoalsFired,
     "a TRIG: n goal that no INF message: to complete carrying goal n completes"},
    // The level list.
    {"list.level-missing", kError, CheckListedLevels,
     "a level JEDI.LVL names whose LEV is in none of the archives"},
};

}  // namespace

void CheckOut::Add(const std::string& file, int line, std::string text) {
  findings_.Add({file, line, row_.severity, std::string(row_.name), std::move(text)});
}

std::span<const CheckRow> CheckTable() {
  return kChecks;
}

const CheckRow* FindCheck(std::string_view name) {
  for (const CheckRow& row : kChecks)
    if (row.name == name) return &row;
  return nullptr;
}

void AddFinding(Findings& findings, std::string_view check, const std::string& file, int line,
                std::string text) {
  const CheckRow* row = FindCheck(check);
  // A fault a reader names but the table lacks counts as an error under its own name.
  findings.Add({file, line, row ? row->severity : kError, std::string(check), std::move(text)});
}

}  // namespace level
