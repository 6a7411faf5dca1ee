// Writes the seed corpora of the fuzz targets: make_fuzz_seeds DIR writes
// DIR/<target>/<seed files>, valid files and the edge cases of the tests.
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/core/game_files.h"
#include "host/video/image_png.h"
#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/level_list.h"
#include "level/o_file.h"
#include "levelconv/gorvex_run.h"
#include "pictures/game_palette.h"
#include "pictures/manifest.h"
#include "pictures/wax_pictures.h"
#include "tools/samples/gob_writer.h"
#include "tools/samples/pac_writer.h"
#include "tools/samples/wad_pictures.h"
#include "tools/samples/wad_writer.h"
#include "tools/samples/wax_writer.h"

namespace {

// Each call creates its folder, so no caller prepares one. Mode "wb" keeps "\r\n" and other bytes
// as given and replaces a file of the same name, which LevSeeds relies on for its grid.wad. A file
// that cannot be opened is skipped and the run goes on.
void Put(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(dir);
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void WaxSeeds(const std::string& dir) {
  // The seed number goes both into the generator and into the file name, so a finding in
  // "generated5" leads back to GenerateWax(5, 24).
  for (uint32_t seed = 1; seed <= 16; ++seed)
    Put(dir, "generated" + std::to_string(seed), samples::GenerateWax(seed, 24).bytes);
  Put(dir, "empty", samples::WaxWriter().Bytes());
}

void GobSeeds(const std::string& dir) {
  samples::GobWriter gob;
  gob.AddFile("SPRITE.WAX", samples::GenerateWax(3, 16).bytes);
  gob.AddFile(host::kPaletteFileName, samples::SamplePalette());
  // A name that climbs out of the folder, for code that turns entry names into paths.
  gob.AddFile("../UP.TXT", {1, 2, 3});
  gob.AddEntry(8, 1 << 20, "LONG.BIN");  // runs past the end of the archive
  Put(dir, "small", gob.Bytes());
  // No entries at all: the header, then a directory with a count of 0.
  samples::GobWriter empty;
  Put(dir, "empty", empty.Bytes());
}

void PacSeeds(const std::string& dir) {
  // Files of 2 to 7 frames, with sides from 16 to 40 pixels.
  for (uint32_t seed = 1; seed <= 6; ++seed)
    Put(dir, "generated" + std::to_string(seed),
        samples::BuildPac(samples::GeneratePac(seed, static_cast<int>(seed) + 1, 40)));
  // Just the 768 bytes that BuildPac puts at the very end, with no name, frame count or record
  // before them.
  Put(dir, "palette-only", std::vector<uint8_t>(768, 1));
}

// Number texts in several spellings: both kinds of line end, comma or new line as separator,
// decimals, prefixes, quotes, an exponent, and one number alone.
void ConfigSeeds(const std::string& dir) {
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  Put(dir, "plain", text("3,20000\r\n"));
  Put(dir, "lines", text("2.5\n3.5\n"));
  Put(dir, "forms", text("&HFF, &o17\n"));
  Put(dir, "quoted", text("\"12\"x, -1e3\n"));
  Put(dir, "one", text("4\n"));
}

std::vector<uint8_t> Text(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// A 2-byte length, the WAX, then the FME.
std::vector<uint8_t> WaxThenFme(const std::vector<uint8_t>& wax, const std::vector<uint8_t>& fme) {
  // The length is stored low byte first, so 300 bytes give 44, 1. Only the low 16 bits are kept:
  // the WAX must be shorter than 65536 bytes for the length to be true.
  std::vector<uint8_t> out = {static_cast<uint8_t>(wax.size()),
                              static_cast<uint8_t>(wax.size() >> 8)};
  out.insert(out.end(), wax.begin(), wax.end());
  out.insert(out.end(), fme.begin(), fme.end());
  return out;
}

void RebuildSeeds(const std::string& dir) {
  // One frame with a raw 4x4 cell; FMEs that fit, that are too long, short, or point
  // their cell header outside themselves.
  samples::WaxWriter w;
  int32_t cell = w.AddRawCell(4, 4, std::vector<uint8_t>(16, 7));
  int32_t frame = w.AddFrame(cell);
  // All 32 places take the same frame, and below all 32 places of the WAX take the same sequence,
  // so every path through action 0 ends at the one cell.
  std::array<int32_t, 32> frames{};
  frames.fill(frame);
  int32_t seq = w.AddSeq(frames);
  std::array<int32_t, 32> seqs{};
  seqs.fill(seq);
  w.SetAction(0, w.AddWax(seqs));
  // The replacement cell has the same size but pixels of 9 instead of 7, so that the old and the
  // new cell can be told apart in the output.
  samples::WaxWriter c;
  c.AddRawCell(4, 4, std::vector<uint8_t>(16, 9));
  std::vector<uint8_t> cellBytes(c.Bytes().begin() + 160, c.Bytes().end());
  Put(dir, "fits", WaxThenFme(w.Bytes(), samples::MakeFme(cellBytes)));
  // The same cell with 8 surplus bytes behind it.
  std::vector<uint8_t> longer = cellBytes;
  longer.resize(longer.size() + 8, 1);
  Put(dir, "too-long", WaxThenFme(w.Bytes(), samples::MakeFme(longer)));
  Put(dir, "short-fme", WaxThenFme(w.Bytes(), std::vector<uint8_t>(20, 0)));
  Put(dir, "header-outside", WaxThenFme(w.Bytes(), samples::MakeFme(cellBytes, 4000)));
  auto generated = samples::GenerateWax(5, 12).bytes;
  // 65536 bytes or more would not fit the 2-byte length: 65536 itself would be stored as 0. Such a
  // WAX gives no seed.
  if (generated.size() < 65536)
    Put(dir, "generated", WaxThenFme(generated, samples::MakeFme(cellBytes)));
}

// Takes WAX files from both generators. Their seed numbers overlap, so the two loops need
// different name prefixes, or the second would replace files of the first.
void ViewerSeeds(const std::string& dir) {
  for (uint32_t seed = 1; seed <= 6; ++seed)
    Put(dir, "game" + std::to_string(seed), samples::GenerateGameWax(seed, 2, 24).bytes);
  for (uint32_t seed = 1; seed <= 4; ++seed)
    Put(dir, "generated" + std::to_string(seed), samples::GenerateWax(seed, 24).bytes);
  Put(dir, "empty", samples::WaxWriter().Bytes());
}

void WadSeeds(const std::string& dir) {
  for (int n = 1; n <= 3; ++n) {
    samples::WadWriter w;
    w.AddMap(samples::GridMap(n, n));
    Put(dir, "grid" + std::to_string(n), w.Bytes());
    // Bytes() has an even size here: a 12-byte header, records of 4, 14, 26 and 30 bytes and
    // directory entries of 16. One more byte therefore makes it odd.
    std::vector<uint8_t> odd = w.Bytes();
    odd.push_back(0);  // odd size: converted keeping textures
    Put(dir, "grid-t" + std::to_string(n), odd);
  }
  // A square room with a pillar: a two-sided inner sector.
  samples::WadMap room;
  int16_t outer = room.AddSector(), inner = room.AddSector();
  int16_t a = room.AddVertex(0, 0), b = room.AddVertex(256, 0), c = room.AddVertex(256, 256),
          d = room.AddVertex(0, 256);
  int16_t e = room.AddVertex(96, 96), f = room.AddVertex(160, 96), g = room.AddVertex(160, 160),
          h = room.AddVertex(96, 160);
  // The outer walls run clockwise, a, d, c, b, so that the room lies on the right side of each;
  // they have no left side.
  room.AddLine(a, d, outer);
  room.AddLine(d, c, outer);
  room.AddLine(c, b, outer);
  room.AddLine(b, a, outer);
  // The pillar runs the other way round, e, f, g, h: its right sides face the room and its left
  // sides the inner sector. Flag 4 marks a line as two-sided.
  room.AddLine(e, f, outer, inner, 4);
  room.AddLine(f, g, outer, inner, 4);
  room.AddLine(g, h, outer, inner, 4);
  room.AddLine(h, e, outer, inner, 4);
  samples::WadWriter w;
  w.AddMap(room);
  Put(dir, "room", w.Bytes());
  // The header claims 1000 entries, while AddMap has made 11.
  Put(dir, "false-count", w.Bytes(1000));
  samples::WadWriter past;
  past.AddLump("MAP01", {});
  // Entries without data: a size of 1 GiB from offset 12, and one 26-byte sector record at a
  // negative offset.
  past.AddEntry("SIDEDEFS", 12, 1 << 30);
  past.AddEntry("SECTORS", -5, 26);
  Put(dir, "lumps-outside", past.Bytes());
  Put(dir, "iwad-empty", samples::WadWriter("IWAD").Bytes());
  // Seven bytes, fewer than the 12 of a WAD header.
  Put(dir, "not-a-wad", Text("NOTAWAD"));
}

// Levels as gorvex writes them, converted from generated maps, and levels written by
// hand in a looser spelling.
void LevSeeds(const std::string& dir) {
  const std::string wad = dir + "/grid.wad";
  for (int n = 1; n <= 3; ++n) {
    for (bool keep : {false, true}) {
      samples::WadWriter w;
      w.AddMap(samples::GridMap(n, n));
      Put(dir, "grid.wad", w.Bytes());
      levelconv::Gorvex g;
      std::string console;
      g.console = levelconv::ConsoleOut(&console);
      level::StringSink sink;
      std::vector<std::string> args = {wad, "MAP01"};
      if (keep) args.push_back("/t");
      levelconv::RunGorvex(g, args, &sink);
      Put(dir, "grid" + std::to_string(n) + (keep ? "-t" : ""), Text(sink.Text()));
    }
  }
  std::filesystem::remove(wad);
  Put(dir, "loose",
      Text("  # by hand\nLEV 2.1\nTEXTURES 1\nTEXTURE:A.BM\nNUMSECTORS 2\nSECTOR 0\nNAME hall\n"
           "FLOOR ALTITUDE 1.5\nVERTICES 3\nX:0 Z:0\nX:4 Z:0\nX:0 Z:4\nWALLS 3\n"
           "WALL LEFT:0 RIGHT:1 ADJOIN:1 MIRROR:0 FOO: 1\nWALL RIGHT:2 LEFT:1 ADJOIN:-1\n"
           "WALL LEFT:2 RIGHT:0 ADJOIN:-1\nSECTOR 1\nVERTICES 2\nX: 4 Z: 0\nX: 0 Z: 0\n"
           "WALLS 1\nWALL LEFT: 0 RIGHT: 1 ADJOIN: 0 MIRROR: 0 # back\n"));
  Put(dir, "empty", Text("LEV 2.1\r\nNUMSECTORS 0\r\n"));
}

// Arguments separated by NUL bytes.
void GorvexArgsSeeds(const std::string& dir) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal; made from a plain literal, the first string would end at
  // its first NUL as "/t". In a new seed, no digit from 0 to 7 may follow \0 directly, as it would
  // join the escape. The texts hold NULs and slashes and cannot be file names, so a hash names the
  // file; the names may differ between standard libraries.
  for (const std::string& t : {"/t\0doom2.wad\0MAP01"s, "doom2\0E1M1"s, "-t\0maps"s, "a/t\0b"s, ""s,
                               "a\0b\0c"s, "x.w\0MAP02\0/T"s, "my maps.wad\0MAP01\0-t"s})
    Put(dir, std::to_string(std::hash<std::string>()(t) % 100000), Text(t));
}

void QuilpTailSeeds(const std::string& dir) {
  Put(dir, "one", Text("sprite.wax"));
  // The length is given because the text holds a NUL: 2 + 1 + 10 = 13 bytes.
  Put(dir, "two", Text(std::string("my\0sprite.wax", 13)));
  Put(dir, "cr", Text("name\rrest"));
  Put(dir, "blanks", Text("   lead trail   "));
}

// dfpng: descriptions of unpacked sprites, PNG pictures, and BM, WAX and FME files.
void DfpngSeeds(const std::string& root) {
  // One generated sprite feeds three targets: its description, its WAX bytes and its first cell as
  // a PNG. That is why this function takes the root and not the folder of one target.
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const auto wax = samples::GenerateGameWax(seed, 2, 24).bytes;
    const auto sprite = pictures::UnpackWax(wax, "s.wax");
    Put(root + "/dfpng_manifest_fuzz", "wax" + std::to_string(seed),
        Text(pictures::WriteManifest(sprite)));
    Put(root + "/dfpng_bm_fuzz", "wax" + std::to_string(seed), wax);
    // A copy, since the sprite is const and the picture needs a palette and a transparent colour
    // set before it is encoded.
    host::IndexedImage image = sprite.cells[0].image;
    image.palette = pictures::GreyRamp();
    image.transparent = 0;
    std::vector<uint8_t> png;
    if (host::EncodePng(image, png))
      Put(root + "/dfpng_png_fuzz", "cell" + std::to_string(seed), png);
  }
  Put(root + "/dfpng_manifest_fuzz", "fme",
      Text(
          R"({"kind": "fme", "frame": {"flip": 1}, "cell": {"png": "c.png", "compressed": false}})"));
  Put(root + "/dfpng_manifest_fuzz", "bm",
      Text(R"({"kind": "bm", "texture": {"png": "t.png", "transparent": 8}})"));
  std::vector<uint8_t> bm = {'B', 'M', ' ', 0x1E, 4, 0, 8, 0, 4, 0, 8, 0, 0x36, 3};
  // Growing to 64 bytes fills everything from byte 14 on with 7, so the loop below has to clear
  // bytes 14 to 31; the 7s stay only in the last 32.
  bm.resize(32 + 32, 7);
  for (size_t i = 14; i < 32; ++i) bm[i] = 0;
  Put(root + "/dfpng_bm_fuzz", "plain", bm);
  Put(root + "/dfpng_bm_fuzz", "fme", samples::MakeFme({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}));
}

// PNAMES and TEXTURE1, each after its 2-byte length, then a patch or a flat.
std::vector<uint8_t> PictureLumps(const std::vector<uint8_t>& pnames,
                                  const std::vector<uint8_t>& textures,
                                  const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> out;
  for (const auto* part : {&pnames, &textures}) {
    out.push_back(static_cast<uint8_t>(part->size()));
    out.push_back(static_cast<uint8_t>(part->size() >> 8));
    out.insert(out.end(), part->begin(), part->end());
  }
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

void WadPictureSeeds(const std::string& dir) {
  const std::vector<uint8_t> pnames = samples::PnamesLump({"PA", "PB"});
  const std::vector<uint8_t> textures = samples::TextureLump({
      {"WALL1", 8, 6, {{0, 0, 0}, {3, 2, 1}}},
      {"CLIPPED", 4, 3, {{-2, -1, 0}, {2, 2, 1}}},
      {"TALL", 2, 43, {{0, 40, 1}}},
  });
  std::vector<int> pixels(5 * 4);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = i % 3 == 0 ? samples::kNoPixel : static_cast<int>(i * 11);
  Put(dir, "patch", PictureLumps(pnames, textures, samples::PatchLump(5, 4, pixels)));
  Put(dir, "flat", PictureLumps(pnames, textures, samples::FlatLump(3)));
  Put(dir, "empty", PictureLumps({}, {}, {}));
}

// The level text files as the writers give them, and hand-written ones with faults.
void LevelTextSeeds(const std::string& dir) {
  level::ObjectFile objects;
  objects.levelName = "SECBASE";
  objects.tables[level::kSpriteTable].files = {{"STORMFIN.WAX"}};
  objects.tables[level::kFrameTable].files = {{"IENERGY.FME"}};
  level::LevelObject player;
  player.className = "SPIRIT";
  player.x = 131;
  player.yaw = 176.34;
  player.logics = {{"PLAYER"}};
  player.eye = true;
  level::LevelObject trooper;
  trooper.className = "SPRITE";
  trooper.logics = {{"STORM1"}};
  trooper.values = {{"HEIGHT", "8"}};
  objects.objects = {player, trooper};
  Put(dir, "objects", Text(level::WriteObjectFile(objects)));

  level::InfFile inf;
  inf.levelName = "SECBASE";
  level::InfItem& complete = inf.items.emplace_back();
  complete.kind = level::kInfSector;
  complete.name = "complete";
  level::InfClass& elevator = complete.classes.emplace_back();
  elevator.kind = "elevator";
  elevator.type = "move_floor";
  elevator.speed = 20;
  for (int n = 1; n <= 3; ++n) {
    level::InfStop& stop = elevator.stops.emplace_back();
    stop.value = n;
    stop.action = n == 2 ? level::InfStopAction::kComplete : level::InfStopAction::kSeconds;
    stop.relative = n == 3;
    stop.seconds = 2.5;
  }
  level::InfItem& exit = inf.items.emplace_back();
  exit.kind = level::kInfLine;
  exit.name = "exitroom";
  exit.num = 3;
  level::InfClass& trigger = exit.classes.emplace_back();
  trigger.kind = "trigger";
  trigger.type = "switch1";
  trigger.eventMask = 16;
  trigger.clients = {{{"complete"}}, {{"door", 2}}};
  level::InfMessage& goal = trigger.messages.emplace_back();
  goal.target = {"complete"};
  goal.message = "complete";
  goal.goal = 0;
  level::InfMessage& nudge = trigger.messages.emplace_back();
  nudge.stop = 1;
  nudge.target = {"door", 1};
  nudge.message = "m_trigger";
  trigger.values = {{"sound", "1 switch.voc"}};
  Put(dir, "inf", Text(level::WriteInfFile(inf)));

  level::GoalFile goals;
  goals.goals.resize(2);
  goals.goals[1].number = 1;
  goals.goals[1].kind = "ITEM";
  goals.goals[1].value = "PLANS";
  Put(dir, "goals", Text(level::WriteGoalFile(goals)));

  level::LevelList list;
  list.levels = {{"Mission One", "SECBASE", level::UnusedLevelPath("SECBASE")},
                 {"Two, with a comma", "MYLEVEL", ""}};
  Put(dir, "levels", Text(level::WriteLevelList(list)));

  Put(dir, "objects-faults",
      Text(" O 1.1\nSPRS 3\n SPR: A.WAX\nOBJECTS 2000000000\nCLASS: SPRITE X: far /* open\n"));
  Put(dir, "inf-faults",
      Text("INF 1.0\nitems 9\nitem: line name: a\n seq\n stop: @x wait\n class: trigger\n"
           " message: 1 b(2 complete zero\n"));
  Put(dir, "goals-faults", Text("GOL 1.0\nGOAL: x TRIG:\nWIN\n"));
  Put(dir, "levels-faults", Text("LEVELS -1\nno commas\n,,\n"));
}

// A whole level for the check of every file: its files joined by NUL bytes, in the
// order of fuzz/level_checks_fuzz.cpp, the texture last.
void LevelCheckSeeds(const std::string& dir) {
  const std::string lev =
      "LEV 2.1\r\nPALETTE SECBASE.PAL\r\nTEXTURES 1\r\n TEXTURE: A.BM\r\nNUMSECTORS 2\r\n"
      "SECTOR 0\r\n NAME hall\r\n FLOOR TEXTURE 0 0 0 2\r\n FLOOR ALTITUDE 0\r\n"
      " CEILING TEXTURE 0 0 0 2\r\n CEILING ALTITUDE -8\r\n FLAGS 0 0 0\r\n VERTICES 3\r\n"
      "  X: 0 Z: 0\r\n  X: 4 Z: 0\r\n  X: 0 Z: 4\r\n WALLS 3\r\n"
      "  WALL LEFT: 0 RIGHT: 1 MID: 0 0 0 0 TOP: 0 0 0 0 BOT: 0 0 0 0 SIGN: -1 0 0 ADJOIN: 1 "
      "MIRROR: 0 WALK: 1\r\n  WALL LEFT: 1 RIGHT: 2 ADJOIN: -1\r\n  WALL LEFT: 2 RIGHT: 0 "
      "ADJOIN: -1\r\nSECTOR 1\r\n NAME complete\r\n CEILING ALTITUDE -8\r\n VERTICES 3\r\n"
      "  X: 4 Z: 0\r\n  X: 0 Z: 0\r\n  X: 4 Z: -4\r\n WALLS 3\r\n"
      "  WALL LEFT: 0 RIGHT: 1 ADJOIN: 0 MIRROR: 0 WALK: 0\r\n  WALL LEFT: 1 RIGHT: 2 ADJOIN: -1\r\n"
      "  WALL LEFT: 2 RIGHT: 0 ADJOIN: -1\r\n";
  const std::string objects =
      "O 1.1\r\nPODS 0\r\nSPRS 1\r\n SPR: STORMFIN.WAX\r\nFMES 0\r\nSOUNDS 0\r\nOBJECTS 2\r\n"
      "CLASS: SPIRIT DATA: 0 X: 1 Y: 0 Z: 1 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n SEQ\r\n"
      "  LOGIC: PLAYER\r\n SEQEND\r\nCLASS: SPRITE DATA: 0 X: 3 Y: 0 Z: -1 PCH: 0 YAW: 0 "
      "ROL: 0 DIFF: 5\r\n";
  const std::string scripts =
      "INF 1.0\r\nitems 2\r\nitem: sector name: complete\r\n seq\r\n  class: elevator "
      "move_floor\r\n  stop: 1 hold\r\n  stop: 2 complete\r\n seqend\r\nitem: line name: hall "
      "num: 1\r\n seq\r\n  class: trigger switch1\r\n  client: complete\r\n  message: "
      "complete complete 0\r\n seqend\r\n";
  const std::string goals = "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n";
  const std::string list = "LEVELS 1\r\nHall,  SECBASE,  L:\\LEVELS\\SECBASE\\\r\n";
  std::string bm = {'B', 'M', ' ', 0x1E, 64, 0, 64, 0, 0, 0, 0, 0, 0x36, 6};
  bm.resize(32 + 64 * 64, '\x21');
  std::string all;
  for (const std::string* file : std::initializer_list<const std::string*>{
           &lev, &objects, &scripts, &goals, &list, &bm})
    all += *file + (file == &bm ? "" : std::string(1, '\0'));
  Put(dir, "level", Text(all));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  std::string root = argv[1];
  WaxSeeds(root + "/wax_walk_fuzz");
  WaxSeeds(root + "/kestrum_extract_fuzz");
  GobSeeds(root + "/gob_list_fuzz");
  GobSeeds(root + "/gob_archive_fuzz");
  PacSeeds(root + "/pac_playback_fuzz");
  ConfigSeeds(root + "/dorven_config_fuzz");
  RebuildSeeds(root + "/tarnwick_fme_fuzz");
  ViewerSeeds(root + "/quilp_view_fuzz");
  WadSeeds(root + "/gorvex_wad_fuzz");
  GorvexArgsSeeds(root + "/gorvex_args_fuzz");
  QuilpTailSeeds(root + "/quilp_tail_fuzz");
  DfpngSeeds(root);
  LevSeeds(root + "/lev_reader_fuzz");
  WadPictureSeeds(root + "/wad_pictures_fuzz");
  LevelTextSeeds(root + "/level_text_fuzz");
  LevelCheckSeeds(root + "/level_checks_fuzz");
  return 0;
}
