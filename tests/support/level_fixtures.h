// Fixtures for the level checks, built in code: BM textures through the toolkit's BM
// writer, and a small level that passes every check, its text files kept as lines so
// that a test can break one line and name it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A plain BM of that size, its pixels a pattern.
std::vector<uint8_t> BmTexture(int width, int height);

using FileBytes = std::map<std::string, std::vector<uint8_t>>;

// The level SECBASE of a mission archive, and the files it takes from the game's:
//   SECBASE.LEV  sector 0 "room" (0..32 x 0..32) adjoins sector 1 "yard" (32..64, an
//                exterior whose ceiling is the sky), sector 2 "complete" stands apart;
//                line 28 is sector 0 wall 1, the adjoin, line 50 its mirror, sector 1
//                wall 3; sector i starts on line 11 + 20 i, its wall j on 27 + 20 i + j
//   SECBASE.O    the player (lines 10-14) in room, a safe, a SPRITE (line 16) in yard,
//                a FRAME (line 20) in room
//   SECBASE.INF  the elevator complete (lines 4-9), and a switch on room's wall 0 (lines
//                10-15) whose message to complete carries goal 0
//   SECBASE.GOL  GOAL: 0 TRIG: 0 (line 2)
//   JEDI.LVL     the one level
//   WALL.BM 64 x 128, FLOOR.BM 64 x 64, SKY.BM 256 x 100
// and in the game's archive SECBASE.PAL, STORMFIN.WAX and IENERGY.FME.
struct LevelFixture {
  std::map<std::string, std::vector<std::string>> texts;  // mission files, as lines
  FileBytes binaries;                                     // mission files, as bytes
  FileBytes game;

  // The mission's files, texts joined with CR LF.
  FileBytes Mission() const;
};

LevelFixture CleanLevel();

std::vector<uint8_t> JoinedLines(const std::vector<std::string>& lines);

// Writes a GOB archive holding the files, in the game's layout.
void WriteGobFile(const std::string& path, const FileBytes& files);

}  // namespace testing_support
