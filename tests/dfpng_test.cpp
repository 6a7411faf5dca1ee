// dfpng run as a program: round trips through PNG files and manifest.json, the files
// it packs taken by the other sprite tools and shown by quilp as the originals are,
// a sprite made from scratch, and bad input refused without touching any output.
#include <gtest/gtest.h>
#include <png.h>
#ifndef _WIN32
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <thread>
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/core/dos_files.h"
#include "host/video/image_png.h"
#include "sprite/frame_walk.h"
#include "support/png_file.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "support/viewer_sprite.h"
#include "tools/samples/wax_writer.h"

namespace {

using testing_support::FileExistsOnHost;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using testing_support::WriteText;
using Bytes = std::vector<uint8_t>;

// A message that names a file of the folder d as the program names it: joined with the
// system's separator.
std::string InFolderD(std::string message) {
  size_t at = message.rfind("d/", 0);
  if (at != 0 && (at = message.find(" d/")) != std::string::npos) ++at;
  if (at != std::string::npos) message.replace(at, 2, host::JoinPath("d", ""));
  return message;
}

// Runs dfpng with the scratch directory as its working directory, so the relative names in args
// resolve there and come back unchanged in its messages. That is why the tests can compare whole
// error texts such as "dfpng: d/c.png: ..." without knowing where the scratch directory lies.
RunResult Dfpng(const ScratchDir& dir, std::vector<std::string> args) {
  testing_support::RunOptions options;
  options.args = std::move(args);
  options.cwd = dir.path();
  return RunProgram("dfpng", options);
}

// Every file of a directory and its subdirectories, by path; directories hold "dir".
std::map<std::string, Bytes> Files(const std::string& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    // Names are taken relative to dir, so two trees with different roots compare equal when their
    // contents match. Directories get an entry too, so an empty directory that dfpng made or
    // removed shows up as a difference.
    const std::string name = std::filesystem::relative(entry.path(), dir).string();
    files[name] = entry.is_directory() ? Bytes{'d', 'i', 'r'} : ReadBytes(entry.path().string());
  }
  return files;
}

// Builds an uncompressed BM with one picture: a 32-byte header followed by w * h pixel bytes.
Bytes PlainBm(uint16_t w, uint16_t h) {
  Bytes out = {'B', 'M', ' ', 0x1E};
  for (uint16_t v : {w, h, w, h}) host::PutU16(out, v);
  out.push_back(0x36);
  out.push_back(static_cast<uint8_t>(h == 64 ? 6 : 5));
  // Four bytes of magic, four 16-bit sizes and two single bytes make 14, so this fills bytes 14 to
  // 31 with zeros. Byte 14 is the one the "compressed bm" case below sets to 1.
  out.resize(32, 0);
  // The values run from 1 to 251 and start again: pixel 250 is 251, pixel 251 is 1. Index 0, the
  // transparent one, does not occur.
  for (size_t i = 0; i < size_t{w} * h; ++i) out.push_back(static_cast<uint8_t>(i % 251 + 1));
  return out;
}

TEST(Dfpng, FilesSurviveUnpackPackUnpackWithTheSameDescriptionAndPictures) {
  struct Case {
    std::string name;
    Bytes bytes;
  };
  const Bytes cell = samples::GenerateGameWax(3, 1).bytes;
  std::vector<Case> cases = {
      {"GAME.WAX", samples::GenerateGameWax(5, 4).bytes},
      {"ANY.WAX", samples::GenerateWax(9).bytes},
      {"ONE.FME", samples::MakeFme(Bytes{4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,
                                         0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
      {"WALL.BM", PlainBm(64, 32)},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteBytes(dir / c.name, c.bytes);
    WriteBytes(dir / "P.PAL", samples::SamplePalette());
    RunResult r = Dfpng(dir, {"unpack", c.name, "first", "--palette", "P.PAL"});
    ASSERT_EQ(r.status, 0) << c.name << r.err;
    EXPECT_EQ(r.err, "");
    const std::string out = "OUT" + c.name.substr(c.name.find('.'));
    r = Dfpng(dir, {"pack", "first", out});
    ASSERT_EQ(r.status, 0) << c.name << r.err;
    // The same palette given as --palette=FILE: the same pictures.
    r = Dfpng(dir, {"unpack", out, "second", "--palette=P.PAL"});
    ASSERT_EQ(r.status, 0) << c.name << r.err;
    EXPECT_EQ(Files(dir / "first"), Files(dir / "second")) << c.name;
    if (c.name == "GAME.WAX") {
      EXPECT_EQ(ReadBytes(dir / out), c.bytes);
    }
    // The pictures: indexed, index 0 transparent, the palette's colours.
    const auto png = testing_support::ReadPng(
        dir / (c.name == "WALL.BM" ? "first/frame-001.png" : "first/cell-001.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.palette.at(15), (std::array<uint8_t, 3>{255, 255, 255}));
  }
}

TEST(Dfpng, WithoutAPaletteTheGreyRampIsSaidOnce) {
  ScratchDir dir;
  WriteBytes(dir / "S.WAX", samples::GenerateGameWax(2, 2).bytes);
  const RunResult r = Dfpng(dir, {"unpack", "S.WAX", "d"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole of standard error is compared, not searched, so a notice repeated for each picture
  // would fail here.
  EXPECT_EQ(r.err, "dfpng: no --palette given: the pictures get a grey ramp (index i is grey i)\n");
  const auto png = testing_support::ReadPng(dir / "d/cell-002.png");
  EXPECT_EQ(png.palette.at(200), (std::array<uint8_t, 3>{200, 200, 200}));
  // A second unpack into the same directory needs --force.
  EXPECT_EQ(Dfpng(dir, {"unpack", "S.WAX", "d"}).status, 1);
  // The directory d was filled by the first unpack and left alone by the refused one, so the same
  // command now succeeds because of --force and nothing else.
  EXPECT_EQ(Dfpng(dir, {"unpack", "S.WAX", "d", "--force"}).status, 0);
  // Missing parents are made; a file in the way is not replaced.
  EXPECT_EQ(Dfpng(dir, {"unpack", "S.WAX", "a/b/c"}).status, 0);
  EXPECT_TRUE(FileExistsOnHost(dir / "a/b/c/manifest.json"));
  WriteText(dir / "f", "kept");
  // The parent f is a plain file, so f/d cannot be created. The text written to f is read back
  // afterwards to show that it was not replaced by a directory.
  const RunResult blocked = Dfpng(dir, {"unpack", "S.WAX", "f/d"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("dfpng: f/d: cannot make the directory"), std::string::npos)
      << blocked.err;
  EXPECT_EQ(ReadText(dir / "f"), "kept");
}

#ifndef _WIN32
// A plain file gets the cells as they are made and the records last, in front of them;
// a FIFO, which cannot be written out of order, gets the same bytes in order.
TEST(Dfpng, PackIntoAFifoGivesTheBytesOfAFile) {
  ScratchDir dir;
  WriteBytes(dir / "S.WAX", samples::GenerateGameWax(5, 4).bytes);
  ASSERT_EQ(Dfpng(dir, {"unpack", "S.WAX", "d"}).status, 0);
  ASSERT_EQ(Dfpng(dir, {"pack", "d", "FILE.WAX"}).status, 0);
  ASSERT_EQ(::mkfifo((dir / "PIPE.WAX").c_str(), 0600), 0);
  Bytes piped;
  // The reader has to run beside dfpng: opening a FIFO for writing waits until another process or
  // thread opens it for reading, and the other way round. Calling dfpng first on this thread would
  // block both sides.
  std::thread reader([&] {
    std::ifstream in(dir / "PIPE.WAX", std::ios::binary);
    piped.assign(std::istreambuf_iterator<char>(in), {});
  });
  const RunResult r = Dfpng(dir, {"pack", "d", "PIPE.WAX"});
  // The reader stops at end of file, which comes once the writing end is closed. Joining before
  // piped is looked at makes sure that it is complete and no longer being written by the other
  // thread.
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(piped, ReadBytes(dir / "FILE.WAX"));
  // Ties the plain file to the generated sprite as well, so the two ways of writing cannot agree
  // on the same wrong bytes.
  EXPECT_EQ(ReadBytes(dir / "FILE.WAX"), samples::GenerateGameWax(5, 4).bytes);
}
#endif

// Shows S.WAX from the subdirectory sub in a headless quilp and returns its screen captures in
// order. The caller must have put S.WAX there already; the palette is added here. The sub
// directory also receives the captures, so two runs need two different names.
std::vector<testing_support::PngImage> Quilp(const ScratchDir& dir, const std::string& sub,
                                             int frames) {
  std::filesystem::create_directories(dir / sub);
  WriteBytes(dir / (sub + "/BEMYPAL.PAL"), samples::SamplePalette());
  std::string keys;
  // One "up" for each frame, and the "esc" added below ends the session. With frames = 2 the keys
  // are "up,up,esc", and callers expect three captures: the first frame as it opens and one after
  // each key.
  for (int i = 0; i < frames; ++i) keys += "up,";
  testing_support::RunOptions options;
  options.args = {"S.WAX"};
  options.cwd = dir / sub;
  options.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=" + keys + "esc",
                 "DFKIT_CAPTURE=" + (dir / (sub + "/cap")),
                 "DFKIT_MACHINE=cpu=586,mouse=2,card=16,xms=4096,handles=8,video=1024"};
  const RunResult r = RunProgram("quilp", options);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<testing_support::PngImage> captures;
  // Captures are numbered from 000001 without an upper bound known here, so the loop reads until a
  // number gives no readable PNG. A run that captured nothing returns an empty vector, which the
  // callers catch by checking the size.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/cap/%06d.png", n);
    auto png = testing_support::ReadPng(dir / (sub + name));
    if (!png.ok) break;
    captures.push_back(std::move(png));
  }
  return captures;
}

TEST(Dfpng, APackedSpriteShowsInQuilpFrameForFrameAsTheOriginal) {
  ScratchDir dir;
  const auto sprite = testing_support::MakeViewerSprite(3, 2, 3, true);
  std::filesystem::create_directories(dir / "orig");
  WriteBytes(dir / "orig/S.WAX", sprite.bytes);
  // No palette is needed for this round trip: the captures are compared by pixel index, and Quilp
  // supplies the same BEMYPAL.PAL to both runs.
  ASSERT_EQ(Dfpng(dir, {"unpack", "orig/S.WAX", "pics"}).status, 0);
  std::filesystem::create_directories(dir / "packed");
  ASSERT_EQ(Dfpng(dir, {"pack", "pics", "packed/S.WAX"}).status, 0);
  const int n = static_cast<int>(sprite.frames.size());
  const auto before = Quilp(dir, "orig", n), after = Quilp(dir, "packed", n);
  ASSERT_EQ(before.size(), static_cast<size_t>(n + 1));
  // Has to be an ASSERT, because the loop below indexes after with the positions of before.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(before[i].pixels, after[i].pixels) << "capture " << i + 1;
}

TEST(Dfpng, EditedCellsPackIntoFilesTheOtherSpriteToolsTake) {
  ScratchDir dir;
  WriteBytes(dir / "S.WAX", samples::GenerateGameWax(8, 2).bytes);
  ASSERT_EQ(Dfpng(dir, {"unpack", "S.WAX", "d"}).status, 0);
  // Cell 1 grows by 10 columns, beyond its old room.
  host::PngPicture png;
  std::string error;
  const Bytes cell = ReadBytes(dir / "d/cell-001.png");
  // 32767 is the largest width or height accepted, the same limit that dfpng states when it
  // refuses a larger picture.
  ASSERT_TRUE(host::DecodePng(cell, 32767, png, error));
  host::IndexedImage grown(png.image.width + 10, png.image.height);
  // Copies the old picture to the left and fills the ten new columns with 99. A colour other than
  // 0 matters, since index 0 is transparent and the new columns would then hold no visible pixels.
  for (int32_t y = 0; y < grown.height; ++y)
    for (int32_t x = 0; x < grown.width; ++x)
      grown.At(x, y) = x < png.image.width ? png.image.At(x, y) : 99;
  ASSERT_TRUE(
      host::WritePngFile(grown, dir / "d/cell-001.png", host::ReplacingFile::Flush::kNoFlush));
  ASSERT_EQ(Dfpng(dir, {"pack", "d", "NEW.WAX"}).status, 0);
  // kestrum takes it apart, tarnwick puts the same cells back: the same file.
  const Bytes packed = ReadBytes(dir / "NEW.WAX");
  const auto frames = sprite::ListFrames(packed).frames;
  // Both programs read their answers from standard input, one per line. For two frames kestrum
  // gets NEW.WAX, F1.FME, F2.FME, and tarnwick gets the source NEW.WAX, the result BACK.WAX and
  // then the same FME names in the same order.
  std::string kestrumIn = "NEW.WAX\n", tarnwickIn = "NEW.WAX\nBACK.WAX\n";
  for (size_t f = 1; f <= frames.size(); ++f) {
    kestrumIn += "F" + std::to_string(f) + ".FME\n";
    tarnwickIn += "F" + std::to_string(f) + ".FME\n";
  }
  testing_support::RunOptions options;
  options.cwd = dir.path();
  options.input = kestrumIn;
  ASSERT_EQ(RunProgram("kestrum", options).status, 0);
  options.input = tarnwickIn;
  ASSERT_EQ(RunProgram("tarnwick", options).status, 0);
  // Taking each frame out and putting it back unchanged must be the identity, so any byte dfpng
  // lays out differently from what tarnwick keeps or writes would show here.
  EXPECT_EQ(ReadBytes(dir / "BACK.WAX"), ReadBytes(dir / "NEW.WAX"));
  options.input = "NEW.WAX\n";
  const RunResult dump = RunProgram("waxdump", options);
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("width: " + std::to_string(grown.width)), std::string::npos);
  // The FME of frame 1 holds the grown cell, and unpacks to the edited picture.
  ASSERT_EQ(Dfpng(dir, {"unpack", "F1.FME", "f1"}).status, 0);
  const Bytes extracted = ReadBytes(dir / "f1/cell-001.png");
  ASSERT_TRUE(host::DecodePng(extracted, 32767, png, error));
  // Pixel indices are compared, not colours, so it does not matter that F1.FME was unpacked with
  // the grey ramp.
  EXPECT_EQ(png.image.pixels, grown.pixels);
}

TEST(Dfpng, ASpriteFromScratchPassesCheckAndShowsInQuilp) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "new");
  // Two pictures: a ring of colour 100 on transparent ground, and a solid block.
  host::IndexedImage ring(20, 30), block(8, 12);
  // The lines lie equally far from opposite edges: columns 2 and 17 of 0 to 19, rows 3 and 26 of 0
  // to 29. Row 26 from the top is therefore row 3 from the bottom, which is how the captures are
  // read below.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 20; ++x)
      ring.At(x, y) = (x == 2 || x == 17 || y == 3 || y == 26) ? 100 : 0;
  block.pixels.assign(block.pixels.size(), 150);
  ASSERT_TRUE(host::WritePngFile(ring, dir / "new/ring.png", host::ReplacingFile::Flush::kNoFlush));
  ASSERT_TRUE(
      host::WritePngFile(block, dir / "new/block.png", host::ReplacingFile::Flush::kNoFlush));
  // Gives the action its 32 views, each naming sequence 0, so the sprite has the same two frames
  // from whichever side it is seen.
  std::string views = "0";
  for (int v = 1; v < 32; ++v) views += ", 0";
  // Cell 0 says nothing about compression and is packed compressed, the default; cell 1 turns it
  // off. The one sequence shows both, so the two captures cover both ways of drawing.
  WriteText(dir / "new/manifest.json", R"({
  "kind": "wax",
  "header": {"xScale": 65536, "yScale": 65536, "apWax": [0]},
  "actions": [{"worldWidth": 65536, "worldHeight": 65536, "frameRate": 8, "apSeq": [)" +
                                           views + R"(]}],
  "sequences": [{"apFrame": [0, 1]}],
  "frames": [{"cell": 0}, {"cell": 1}],
  "cells": [{"png": "ring.png"}, {"png": "block.png", "compressed": false}]
})");
  std::filesystem::create_directories(dir / "view");
  RunResult r = Dfpng(dir, {"pack", "new", "view/S.WAX"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  r = Dfpng(dir, {"check", "view/S.WAX"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("view/S.WAX: 0 warnings"), std::string::npos) << r.out;
  // The colon matters: the summary line "0 warnings" contains the word too, and a search without
  // the colon would match it.
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  const auto captures = Quilp(dir, "view", 1);
  ASSERT_EQ(captures.size(), 2u);
  // Frame 1, compressed: drawn centred with its transparent pixels left as they were;
  // the ring's lower left corner (column 2, row 3 from the bottom) is colour 100.
  const auto& shot = captures[0];
  const int originX = 150 + 1, bottom = 115;  // nearest((320 - 20) / 2), nearest((30 + 200) / 2)
  // With the origin at column 151 and the bottom at row 115 this is the screen pixel (153, 112);
  // the opposite corner of the ring below is (168, 89).
  EXPECT_EQ(shot.At(originX + 2, bottom - 3), 100);
  EXPECT_EQ(shot.At(originX + 17, bottom - 26), 100);
  // Inside the ring, at (156, 105), the picture holds index 0. The screen there keeps its
  // background, which is 0.
  EXPECT_EQ(shot.At(originX + 5, bottom - 10), 0);
  // Frame 2, raw: every pixel drawn.
  const int rawX = 156 + 1, rawTop = 94;  // nearest((320 - 8) / 2), nearest((200 - 12) / 2)
  // These are opposite corners of the block: (157, 95) and (164, 106), which span 8 columns and 12
  // rows. Together they pin both its place and its size.
  EXPECT_EQ(captures[1].At(rawX, rawTop + 1), 150);
  EXPECT_EQ(captures[1].At(rawX + 7, rawTop + 12), 150);
}

// A description may name one picture for several cells (here a compressed and a raw
// one, and the raw one twice): each cell gets the picture's pixels.
TEST(Dfpng, APictureNamedByManyCellsGivesEachOfThemItsPixels) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "new");
  host::IndexedImage picture(6, 9);
  // The picture is 6 wide, so i % 3 follows the column: columns 0 and 3 are wholly transparent and
  // the others hold 41 to 93. Pixel 7, for instance, is column 1 of row 1 and gets 47. Mixing both
  // kinds exercises the compressed cell as well as the raw ones.
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 40 + i);
  ASSERT_TRUE(
      host::WritePngFile(picture, dir / "new/one.png", host::ReplacingFile::Flush::kNoFlush));
  WriteText(dir / "new/manifest.json", R"({
  "kind": "wax",
  "header": {"xScale": 65536, "yScale": 65536, "apWax": [0]},
  "actions": [{"worldWidth": 65536, "worldHeight": 65536, "frameRate": 8, "apSeq": [0]}],
  "sequences": [{"apFrame": [0, 1, 2]}],
  "frames": [{"cell": 0}, {"cell": 1}, {"cell": 2}],
  "cells": [{"png": "one.png"}, {"png": "one.png", "compressed": false},
            {"png": "one.png", "compressed": false, "pad1": 7}]
})");
  RunResult r = Dfpng(dir, {"pack", "new", "S.WAX"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Dfpng(dir, {"unpack", "S.WAX", "back"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Unpacking writes one picture per cell, so the single one.png comes back as three files, and
  // each must hold all its pixels.
  for (const char* name : {"cell-001.png", "cell-002.png", "cell-003.png"}) {
    const auto png = testing_support::ReadPng(dir / (std::string("back/") + name));
    ASSERT_TRUE(png.ok) << name;
    EXPECT_EQ(png.pixels, picture.pixels) << name;
  }
  const std::string described = ReadText(dir / "back/manifest.json");
  // The first cell did not name its compression, so this shows that the default was applied; the
  // pad1 check shows that a field set on one cell survives although all three share a picture.
  EXPECT_NE(described.find("\"compressed\": true"), std::string::npos) << described;
  EXPECT_NE(described.find("\"pad1\": 7"), std::string::npos) << described;
}

TEST(Dfpng, TrueColourPicturesNeedAPaletteAndMatchItsNearestColours) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "d");
  // Entry 40 of the sample palette, given exactly, and one colour no entry holds.
  const auto levels = samples::SamplePalette();
  const auto exact = host::PaletteFromLevels(levels.data())[40];
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  const Bytes rgba = {exact[0], exact[1], exact[2], 255, 1, 2, 3, 0, 250, 3, 250, 255};
  ASSERT_TRUE(
      png_image_write_to_file(&image, (dir / "d/c.png").c_str(), 0, rgba.data(), 0, nullptr));
  WriteText(dir / "d/manifest.json", R"({"kind": "fme", "frame": {}, "cell": {"png": "c.png"}})");
  WriteBytes(dir / "P.PAL", levels);
  RunResult r = Dfpng(dir, {"pack", "d", "C.FME"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, InFolderD("dfpng: d/c.png: not an indexed PNG; --palette is needed to match "
                             "its colours\n"));
  EXPECT_FALSE(FileExistsOnHost(dir / "C.FME"));
  r = Dfpng(dir, {"pack", "d", "C.FME", "--palette", "P.PAL"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(InFolderD("d/c.png: 1 pixels matched no palette colour exactly")),
            std::string::npos)
      << r.out;
  ASSERT_EQ(Dfpng(dir, {"unpack", "C.FME", "back"}).status, 0);
  const auto back = testing_support::ReadPng(dir / "back/cell-001.png");
  ASSERT_EQ(back.pixels.size(), 3u);
  EXPECT_EQ(back.pixels[0], 40);
  EXPECT_EQ(back.pixels[1], 0);  // transparent
  EXPECT_GE(back.pixels[2], 32);
  EXPECT_LE(back.pixels[2], 207);
  // The FME's insertion point defaults to the centre of the bottom row.
  EXPECT_NE(ReadText(dir / "back/manifest.json").find("\"xShift\": -1,\n    \"yShift\": -1"),
            std::string::npos);
}

TEST(Dfpng, BadInputIsRefusedWithoutTouchingTheOutput) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::function<void(const ScratchDir&)> prepare;
    std::string message;
    int status;
  };
  auto packable = [](const ScratchDir& dir) {
    WriteBytes(dir / "S.WAX", samples::GenerateGameWax(4, 2).bytes);
    ASSERT_EQ(Dfpng(dir, {"unpack", "S.WAX", "d"}).status, 0);
    WriteText(dir / "OUT.WAX", "old");
  };
  auto edit = [](const ScratchDir& dir, const std::string& from, const std::string& to) {
    std::string text = ReadText(dir / "d/manifest.json");
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteText(dir / "d/manifest.json", text.replace(at, from.size(), to));
  };
  const std::vector<Case> cases = {
      {"no command", {}, nullptr, "dfpng: no command given\nUsage: dfpng unpack", 2},
      {"unknown command", {"show", "x"}, nullptr, "dfpng: unknown command show\n", 2},
      {"operands", {"pack", "d"}, nullptr, "dfpng: pack takes 2 names, not 1\n", 2},
      {"option",
       {"check", "a.wax", "--force"},
       nullptr,
       "dfpng: unknown option --force for check\n",
       2},
      {"colours",
       {"pack", "d", "o.wax", "--colours", "some"},
       nullptr,
       "dfpng: --colours takes safe or all\n",
       2},
      {"kind",
       {"unpack", "S.PNG", "d"},
       nullptr,
       "dfpng: cannot tell the kind of S.PNG from its name",
       2},
      {"missing input",
       {"unpack", "NONE.WAX", "d"},
       nullptr,
       "dfpng: NONE.WAX: cannot be read: No such file or directory\n",
       1},
      {"damaged wax",
       {"unpack", "BAD.WAX", "d"},
       [](const ScratchDir& dir) { WriteBytes(dir / "BAD.WAX", Bytes(159, 0)); },
       "dfpng: BAD.WAX: the WaxHeader record at offset 0 lies outside the file\n",
       1},
      {"short palette",
       {"unpack", "S.WAX", "e", "--palette", "P.PAL"},
       [](const ScratchDir& dir) {
         WriteBytes(dir / "S.WAX", samples::GenerateGameWax(4, 2).bytes);
         WriteBytes(dir / "P.PAL", Bytes(700, 1));
       },
       "dfpng: P.PAL: a palette needs 768 bytes, the file holds 700\n",
       1},
      {"missing png",
       {"pack", "d", "OUT.WAX"},
       [&](const ScratchDir& dir) {
         packable(dir);
         std::filesystem::remove(dir / "d/cell-002.png");
       },
       "dfpng: d/cell-002.png: cannot be read: No such file or directory\n",
       1},
      {"damaged png",
       {"pack", "d", "OUT.WAX"},
       [&](const ScratchDir& dir) {
         packable(dir);
         WriteText(dir / "d/cell-002.png", "not a picture");
       },
       "dfpng: d/cell-002.png: not a PNG file\n",
       1},
      {"huge png",
       {"pack", "d", "OUT.WAX"},
       [&](const ScratchDir& dir) {
         packable(dir);
         ASSERT_TRUE(host::WritePngFile(host::IndexedImage(32768, 1), dir / "d/cell-001.png",
                                        host::ReplacingFile::Flush::kNoFlush));
       },
       "dfpng: d/cell-001.png: the picture is 32768 x 1 pixels, more than 32767 either way\n",
       1},
      {"invalid json",
       {"pack", "d", "OUT.WAX"},
       [&](const ScratchDir& dir) {
         packable(dir);
         edit(dir, "\"kind\": \"wax\",", "\"kind\": \"wax\"");
       },
       "dfpng: d/manifest.json: invalid JSON: parse error at line 3",
       1},
      {"missing cell",
       {"pack", "d", "OUT.WAX"},
       [&](const ScratchDir& dir) {
         packable(dir);
         edit(dir, "\"cell\": 0,", "\"cell\": 40,");
       },
       "dfpng: d/manifest.json: frames[0].cell: refers to cell 40",
       1},
      {"kind mismatch",
       {"pack", "d", "OUT.FME"},
       [&](const ScratchDir& dir) {
         packable(dir);
         WriteText(dir / "OUT.FME", "old");
       },
       "dfpng: d/manifest.json: describes a wax file, but OUT.FME is named as a fme file\n",
       1},
      {"unwritable",
       {"pack", "d", "nowhere/OUT.WAX"},
       packable,
       "dfpng: nowhere/OUT.WAX: cannot be written: No such file or directory\n",
       1},
      {"compressed bm",
       {"check", "C.BM"},
       [](const ScratchDir& dir) {
         Bytes bm = PlainBm(4, 4);
         bm[14] = 1;
         WriteBytes(dir / "C.BM", bm);
       },
       "dfpng: C.BM: a compressed BM (Compressed 1) holding 1 picture",
       1},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    if (c.prepare) c.prepare(dir);
    const auto before = Files(dir.path());
    const RunResult r = Dfpng(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    const std::string message = InFolderD(c.message);
    EXPECT_EQ(r.err.substr(0, message.size()), message) << c.what;
    EXPECT_EQ(Files(dir.path()), before) << c.what << ": the directory changed";
  }
}

TEST(Dfpng, ThePaletteForImageEditors) {
  ScratchDir dir;
  WriteBytes(dir / "P.PAL", samples::SamplePalette());
  ASSERT_EQ(Dfpng(dir, {"palette", "P.PAL", "p.gpl"}).status, 0);
  const std::string gpl = ReadText(dir / "p.gpl");
  EXPECT_EQ(gpl.substr(0, 27), "GIMP Palette\nName: P.PAL\nCo");
  EXPECT_NE(gpl.find("255 255 255\tIndex 15 (full-bright)\n"), std::string::npos);
  ASSERT_EQ(Dfpng(dir, {"palette", "P.PAL", "p.png"}).status, 0);
  const auto png = testing_support::ReadPng(dir / "p.png");
  EXPECT_EQ(png.width, 256u);
  // Column 16 * 15 + 3 = 243 lies in the sixteenth swatch of the top row, each being 16 pixels
  // wide, so the pixel must hold index 15.
  EXPECT_EQ(png.At(16 * 15 + 3, 3), 15);
  EXPECT_EQ(png.palette.at(15), (std::array<uint8_t, 3>{255, 255, 255}));
  // The output's extension selects the format, and one that is neither .gpl nor .png counts as a
  // misused command line.
  EXPECT_EQ(Dfpng(dir, {"palette", "P.PAL", "p.txt"}).status, 2);
}

}  // namespace
