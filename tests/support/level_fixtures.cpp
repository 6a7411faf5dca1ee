#include "support/level_fixtures.h"

#include "pictures/bm_texture.h"
#include "support/run_program.h"
#include "tools/samples/gob_writer.h"

namespace testing_support {
namespace {

struct Wall {
  int left, right, adjoin = -1, mirror = -1;
};

struct Sector {
  const char* name;
  int flags;
  int ceilingTexture;
  const char* ceiling;
  std::vector<std::pair<const char*, const char*>> vertices;
  std::vector<Wall> walls;
};

void AddSector(std::vector<std::string>& lines, int number, const Sector& s) {
  lines.push_back("SECTOR " + std::to_string(number));
  lines.push_back(" NAME " + std::string(s.name));
  lines.push_back(" AMBIENT 20");
  lines.push_back(" FLOOR TEXTURE 1 0.00 0.00 2");
  lines.push_back(" FLOOR ALTITUDE 0.00");
  lines.push_back(" CEILING TEXTURE " + std::to_string(s.ceilingTexture) + " 0.00 0.00 2");
  lines.push_back(" CEILING ALTITUDE " + std::string(s.ceiling));
  lines.push_back(" SECOND ALTITUDE 0.00");
  lines.push_back(" FLAGS " + std::to_string(s.flags) + " 0 0");
  lines.push_back(" LAYER 0");
  lines.push_back(" VERTICES " + std::to_string(s.vertices.size()));
  for (auto [x, z] : s.vertices) lines.push_back("  X: " + std::string(x) + " Z: " + z);
  lines.push_back(" WALLS " + std::to_string(s.walls.size()));
  for (const Wall& w : s.walls)
    lines.push_back("  WALL LEFT: " + std::to_string(w.left) +
                    " RIGHT: " + std::to_string(w.right) +
                    " MID: 0 0.00 0.00 0 TOP: 0 0.00 0.00 0 BOT: 0 0.00 0.00 0 SIGN: -1 0.00 "
                    "0.00 ADJOIN: " +
                    std::to_string(w.adjoin) + " MIRROR: " + std::to_string(w.mirror) +
                    " WALK: " + std::to_string(w.adjoin) + " FLAGS: 0 0 0 LIGHT: 0");
}

std::vector<std::string> LevLines() {
  std::vector<std::string> lines = {
      "LEV 2.1",
      "LEVELNAME SECBASE",
      "PALETTE SECBASE.PAL",
      "MUSIC AVENGE.GMD",
      "PARALLAX 1024.0000 1024.0000",
      "TEXTURES 3",
      " TEXTURE: WALL.BM",
      " TEXTURE: FLOOR.BM",
      " TEXTURE: SKY.BM",
      "NUMSECTORS 3",
  };
  const Sector sectors[] = {
      {"room",
       0,
       1,
       "-16.00",
       {{"0.00", "0.00"}, {"32.00", "0.00"}, {"32.00", "32.00"}, {"0.00", "32.00"}},
       {{0, 1}, {1, 2, 1, 3}, {2, 3}, {3, 0}}},
      {"yard",
       1,
       2,
       "-32.00",
       {{"32.00", "0.00"}, {"64.00", "0.00"}, {"64.00", "32.00"}, {"32.00", "32.00"}},
       {{0, 1}, {1, 2}, {2, 3}, {3, 0, 0, 1}}},
      {"complete",
       0,
       1,
       "-16.00",
       {{"100.00", "0.00"}, {"108.00", "0.00"}, {"108.00", "8.00"}, {"100.00", "8.00"}},
       {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
  };
  for (int i = 0; i < 3; ++i) AddSector(lines, i, sectors[i]);
  return lines;
}

std::string ObjectLine(const char* cls, const char* x, const char* z, int diff) {
  return std::string("CLASS: ") + cls + " DATA: 0 X: " + x + " Y: 0.00 Z: " + z +
         " PCH: 0.00 YAW: 0.00 ROL: 0.00 DIFF: " + std::to_string(diff);
}

}  // namespace

std::vector<uint8_t> BmTexture(int width, int height) {
  pictures::SpritePictures texture;
  texture.kind = pictures::Kind::kBm;
  pictures::CellPicture picture;
  picture.image = host::IndexedImage(width, height);
  for (size_t i = 0; i < picture.image.pixels.size(); ++i)
    picture.image.pixels[i] = static_cast<uint8_t>(32 + i % 200);
  texture.cells.push_back(std::move(picture));
  return pictures::PackBm(texture);
}

std::vector<uint8_t> JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return {text.begin(), text.end()};
}

FileBytes LevelFixture::Mission() const {
  FileBytes files = binaries;
  for (const auto& [name, lines] : texts) files[name] = JoinedLines(lines);
  return files;
}

LevelFixture CleanLevel() {
  LevelFixture f;
  f.texts["SECBASE.LEV"] = LevLines();
  f.texts["SECBASE.O"] = {
      "O 1.1",
      "LEVELNAME SECBASE",
      "PODS 0",
      "SPRS 1",
      " SPR: STORMFIN.WAX",
      "FMES 1",
      " FME: IENERGY.FME",
      "SOUNDS 0",
      "OBJECTS 4",
      ObjectLine("SPIRIT", "16.00", "16.00", 1),
      " SEQ",
      "  LOGIC: PLAYER",
      "  EYE: TRUE",
      " SEQEND",
      ObjectLine("SAFE", "16.00", "16.00", 1),
      ObjectLine("SPRITE", "48.00", "16.00", 2),
      " SEQ",
      "  LOGIC: STORM1",
      " SEQEND",
      ObjectLine("FRAME", "8.00", "8.00", -3),
      " SEQ",
      "  LOGIC: ENERGY",
      " SEQEND",
  };
  f.texts["SECBASE.INF"] = {
      "INF 1.0",
      "LEVELNAME SECBASE",
      "items 2",
      "item: sector name: complete",
      "  seq",
      "    class: elevator move_floor",
      "    stop: 1 hold",
      "    stop: 2 complete",
      "  seqend",
      "item: line name: room num: 0",
      "  seq",
      "    class: trigger switch1",
      "    client: complete",
      "    message: complete complete 0",
      "  seqend",
  };
  f.texts["SECBASE.GOL"] = {"GOL 1.0", "  GOAL: 0  TRIG: 0"};
  f.texts["JEDI.LVL"] = {"LEVELS 1", "Base,  SECBASE,  L:\\LEVELS\\SECBASE\\"};
  f.binaries["WALL.BM"] = BmTexture(64, 128);
  f.binaries["FLOOR.BM"] = BmTexture(64, 64);
  f.binaries["SKY.BM"] = BmTexture(256, 100);
  f.game["SECBASE.PAL"] = std::vector<uint8_t>(768, 7);
  f.game["STORMFIN.WAX"] = {1, 2, 3};
  f.game["IENERGY.FME"] = {4, 5, 6};
  return f;
}

void WriteGobFile(const std::string& path, const FileBytes& files) {
  samples::GobWriter gob;
  for (const auto& [name, bytes] : files) gob.AddFile(name, bytes);
  WriteBytes(path, gob.Bytes());
}

}  // namespace testing_support
