// quilp run as a program: its messages and exit statuses, and what it shows, read back
// from the headless captures taken at every key wait.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/core/text.h"
#include "host/video/screen.h"
#include "support/png_file.h"
#include "support/run_program.h"
#include "support/viewer_sprite.h"
#include "tools/samples/wax_writer.h"
#include "viewer/quilp_main.h"

namespace {

using testing_support::PngImage;
using testing_support::ScratchDir;
using testing_support::SpriteFrame;

constexpr char kMachine[] = "DFKIT_MACHINE=cpu=586,mouse=2,card=16,xms=4096,handles=8,video=1024";
constexpr char kFailing[] = "DFKIT_MACHINE=cpu=586,mouse=0,card=16,xms=4096,handles=8,video=1024";
constexpr char kSummary[] =
    "All system requirements have not been met. Can't run program.\n"
    "If all requirements have been met but this prog still will\n"
    "not run, send in TORVIK.LOG for evaluation. Sorry\n";

struct QuilpRun {
  testing_support::RunResult result;
  std::vector<PngImage> captures;
};

QuilpRun RunQuilp(const ScratchDir& dir, std::vector<std::string> args, const std::string& keys,
                  std::vector<std::string> env = {}) {
  env.push_back("DFKIT_VIDEO=headless");
  env.push_back("DFKIT_KEYS=" + keys);
  env.push_back("DFKIT_CAPTURE=" + (dir / "cap"));
  if (env.size() == 3) env.push_back(kMachine);
  testing_support::RunOptions options;
  options.args = std::move(args);
  options.cwd = dir.path();
  options.env = env;
  QuilpRun run;
  run.result = testing_support::RunProgram("quilp", options);
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.png", n);
    PngImage png = testing_support::ReadPng(dir / ("cap/" + std::string(name)));
    if (!png.ok) break;
    run.captures.push_back(std::move(png));
  }
  return run;
}

void WriteSprite(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& wax) {
  testing_support::WriteBytes(dir / name, wax);
  testing_support::WriteBytes(dir / "BEMYPAL.PAL", samples::SamplePalette());
}

int Nearest(double v) {
  return static_cast<int>(host::RoundHalfEven(v));
}

// The screen a pass leaves on a cleared screen: the lower line, the cell (transparent
// pixels of a compressed one left as they are), then the upper line.
host::Screen Expected(const SpriteFrame& f, const std::string& waxName, int frame, int nFrames) {
  host::Screen s;
  host::DrawText(s, 1, 15, 0, "Viewing " + waxName, 1, 185);
  const int originX = Nearest((320.0 - f.width) / 2);
  for (int x = 0; x < f.width; ++x) {
    for (int y = 0; y < f.height; ++y) {
      const int sx = originX + 1 + x;
      const int sy = f.compressed ? Nearest((f.height + 200.0) / 2) - y
                                  : Nearest((200.0 - f.height) / 2) + f.height - y;
      if (!f.compressed || f.At(x, y) != 0) host::PlotPixel(s, sx, sy, f.At(x, y));
    }
  }
  const std::string top =
      "Frame  " + std::to_string(frame) + " of  " + std::to_string(nFrames) + "  ";
  host::DrawText(s, 1, 15, 0, top, 1, 1);
  return s;
}

// The first pixel where the capture and the expected screen differ, or "".
std::string Difference(const PngImage& capture, const host::Screen& expected) {
  if (capture.width != 320 || capture.height != 200) return "not 320x200";
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (capture.At(x, y) != expected.At(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(capture.At(x, y)) + " instead of " +
               std::to_string(expected.At(x, y));
  return "";
}

// A raw 2 x 2 cell as an FME file holds it: the 24-byte header, then the body.
std::vector<uint8_t> SmallFme() {
  std::vector<uint8_t> cell(24 + 4, 7);
  const int32_t header[6] = {2, 2, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) host::StoreU32(cell.data() + 4 * i, static_cast<uint32_t>(header[i]));
  return samples::MakeFme(cell);
}

// A cell of the given header and body, as an FME file holds it after its frame record.
std::vector<uint8_t> FmeOf(std::array<int32_t, 6> header, const std::vector<uint8_t>& body,
                           int32_t pCell = 32) {
  std::vector<uint8_t> cell(24);
  for (int i = 0; i < 6; ++i) host::StoreU32(cell.data() + 4 * i, static_cast<uint32_t>(header[i]));
  cell.insert(cell.end(), body.begin(), body.end());
  return samples::MakeFme(cell, pCell);
}

// An FME file is a frame record whose cell follows it at offset 32 and fills the rest
// of the file (a cell of the game's own tools reaches 24 bytes past it); a WAX file
// is none, even when its nCells happens to be 32.
TEST(LooksLikeFme, FrameRecordAndOneCellFillingTheFile) {
  const std::vector<uint8_t> column = {4, 0, 0, 0, 2, 5, 6};  // table, then a run of 2
  // The same with its offsets counted from the cell header, as the game's tools count.
  const std::vector<uint8_t> gameColumn = {28, 0, 0, 0, 2, 5, 6};
  std::vector<uint8_t> wax = testing_support::MakeViewerSprite(2, 2, 3).bytes;
  std::vector<uint8_t> wax32 = wax;
  host::StoreU32(wax32.data() + 12, 32);
  std::vector<uint8_t> kestrumCopy = gameColumn;
  kestrumCopy.resize(gameColumn.size() + 24, 9);
  kestrumCopy = FmeOf({1, 2, 1, 31, 0, 0}, kestrumCopy);
  std::vector<uint8_t> longer = FmeOf({2, 2, 0, 0, 0, 0}, {1, 2, 3, 4});
  longer.push_back(0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool fme;
  } cases[] = {
      {"raw cell", FmeOf({2, 2, 0, 0, 0, 0}, {1, 2, 3, 4}), true},
      {"compressed cell", FmeOf({1, 2, 1, 7, 0, 0}, column), true},
      {"counted from the header", FmeOf({1, 2, 1, 31, 0, 0}, gameColumn), true},
      {"a byte more", longer, false},
      {"counted from the header, a byte short", FmeOf({1, 2, 1, 32, 0, 0}, gameColumn), false},
      {"size 24 too large", FmeOf({1, 2, 1, 31, 0, 0}, column), false},
      {"raw cell cut short", FmeOf({2, 2, 0, 0, 0, 0}, {1, 2, 3}), false},
      {"cell elsewhere", FmeOf({2, 2, 0, 0, 0, 0}, {1, 2, 3, 4}, 36), false},
      {"compression 2", FmeOf({2, 2, 2, 4, 0, 0}, {1, 2, 3, 4}), false},
      {"kestrum's copy of a game cell, 24 bytes more", kestrumCopy, true},
      {"a WAX file", wax, false},
      {"a WAX file with 32 cells", wax32, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(viewer::LooksLikeFme(c.bytes), c.fme) << c.what;
}

// Every FME file that kestrum writes, of raw cells and of compressed ones of both size
// conventions (a game cell's copy takes 24 bytes past its end along), is refused as
// an FME file.
TEST(Quilp, RefusesTheFmeFilesOfKestrum) {
  for (bool gameSizes : {false, true}) {
    ScratchDir dir;
    WriteSprite(dir, "S.WAX", testing_support::MakeViewerSprite(1, 1, 3, gameSizes).bytes);
    auto taken = testing_support::RunProgram(
        "kestrum", {.input = "S.WAX 1.FME 2.FME 3.FME\n", .cwd = dir.path()});
    ASSERT_EQ(taken.status, 0) << taken.err;
    for (const char* fme : {"1.FME", "2.FME", "3.FME"}) {
      QuilpRun run = RunQuilp(dir, {fme}, "esc");
      EXPECT_EQ(run.result.status, 1) << fme;
      EXPECT_EQ(run.result.out, "Program is now starting\n" + std::string(fme) +
                                    " is an FME file (a single frame), not a WAX file\n")
          << fme << (gameSizes ? ", game sizes" : "");
    }
  }
}

TEST(Quilp, MessagesAndStatuses) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool wax, palette;
    std::vector<std::string> env;
    int status;
    std::string out;  // the whole of standard output
    std::string err;  // the whole of standard error
  };
  const std::string started = "Program is now starting\n";
  const std::string usage = viewer::kQuilpUsage;
  const Case cases[] = {
      // Without a name: the usage, before the check (which would leave TORVIK.LOG).
      {"no argument", {}, true, true, {kFailing}, 2, "", usage},
      {"only blanks", {"  "}, true, true, {}, 2, "", usage},
      {"missing file, shown in capitals",
       {"  gone.wax"},
       true,
       true,
       {},
       1,
       started + "GONE.WAX does not exist\n",
       ""},
      {"a directory",
       {"sub"},
       true,
       true,
       {},
       1,
       started + "SUB is a directory, not a WAX file\n",
       ""},
      {"an FME file",
       {"one.fme"},
       true,
       true,
       {},
       1,
       started + "ONE.FME is an FME file (a single frame), not a WAX file\n",
       ""},
      {"missing palette",
       {"s.wax"},
       true,
       false,
       {},
       1,
       started + "BEMYPAL.PAL does not exist\n",
       ""},
      {"failed check",
       {"s.wax"},
       true,
       true,
       {kFailing},
       1,
       std::string("Need mouse loaded to run\n") + kSummary,
       ""},
      {"a normal end", {"s.wax"}, true, true, {}, 0, started, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.wax)
      testing_support::WriteBytes(dir / "S.WAX", testing_support::MakeViewerSprite(1, 1, 2).bytes);
    if (c.palette) testing_support::WriteBytes(dir / "BEMYPAL.PAL", samples::SamplePalette());
    std::filesystem::create_directory(dir / "sub");
    testing_support::WriteBytes(dir / "ONE.FME", SmallFme());
    QuilpRun run = RunQuilp(dir, c.args, "esc", c.env);
    EXPECT_EQ(run.result.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(run.result.out.rfind(c.out, 0), 0u) << run.result.out;
      EXPECT_NE(run.result.out.find("QUILP"), std::string::npos);
    } else {
      EXPECT_EQ(run.result.out, c.out);
    }
    EXPECT_EQ(run.result.err, c.err);
    EXPECT_EQ(run.captures.size(), c.status == 0 ? 1u : 0u);
    EXPECT_EQ(testing_support::FileExistsOnHost(dir / "TORVIK.LOG"),
              c.what == std::string("failed check"));
  }
}

// Without any display and no DFKIT_VIDEO the check fails on the card, and a line after
// its lines says why and how to run without a window; --help and --version answer
// without any check, and leave no TORVIK.LOG.
TEST(Quilp, WithoutADisplaySaysSo) {
  ScratchDir dir;
  WriteSprite(dir, "S.WAX", testing_support::MakeViewerSprite(1, 1, 2).bytes);
  const std::vector<std::string> noDisplay = {
      "DISPLAY=",       "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "DFKIT_VIDEO=",
      "DFKIT_MACHINE=", "DFKIT_KEYS=",      "DFKIT_CAPTURE="};
  for (const char* option : {"--help", "--version"}) {
    auto r = testing_support::RunProgram("quilp",
                                         {.args = {option}, .cwd = dir.path(), .env = noDisplay});
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "TORVIK.LOG")) << option;
  }
  auto r = testing_support::RunProgram("quilp",
                                       {.args = {"s.wax"}, .cwd = dir.path(), .env = noDisplay});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string("Can't ID Videocard\nNeed 1meg video memory to run\n") + kSummary);
  EXPECT_EQ(r.err,
            "quilp: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY reaches "
            "one); DFKIT_VIDEO=headless runs without a window\n");
}

// Each table limit, and a cell before the start of the file (the header read as the
// record of a frame beyond those collected), stops the program with a run-time error on
// standard error and a failure status, after the text screen is back; a table limit
// is named on a line of its own.
TEST(Quilp, RunTimeErrorStops) {
  struct Case {
    const char* what;
    int32_t nFrames;
    int32_t nCells;  // 0: as written
    const char* keys;
    std::string err;
  };
  const std::string subscript =
      "Subscript out of range\nquilp: while reading S.WAX\nquilp: S.WAX: ";
  for (const Case& c : {
           Case{"nFrames 0", 0, 0, "up,esc",
                subscript + "its header's nFrames is 0; the viewer's tables need 1 or more\n"},
           Case{"nFrames negative", -3, 0, "up,esc",
                subscript + "its header's nFrames is -3; the viewer's tables need 1 or more\n"},
           Case{"frames outgrow nFrames + 1", 1, 0, "up,esc",
                subscript +
                    "its sequences list more frames (a frame in two sequences counting twice) "
                    "than the viewer's tables hold (nFrames + 1 = 2)\n"},
           Case{"cell before the file", 4, -24, "down,esc",
                "Bad record number\nquilp: while reading S.WAX\n"},
       }) {
    ScratchDir dir;
    auto sprite = testing_support::MakeViewerSprite(1, 1, 3);
    host::StoreU32(sprite.bytes.data() + 8, static_cast<uint32_t>(c.nFrames));
    if (c.nCells) host::StoreU32(sprite.bytes.data() + 12, static_cast<uint32_t>(c.nCells));
    WriteSprite(dir, "S.WAX", sprite.bytes);
    QuilpRun run = RunQuilp(dir, {"s.wax"}, c.keys);
    EXPECT_EQ(run.result.status, c.nCells ? 63 : 9) << c.what;
    EXPECT_EQ(run.result.err, c.err) << c.what;
    EXPECT_EQ(run.result.out.find("QUILP"), std::string::npos) << c.what;
  }
}

// A file that waxdump (and kestrum and dfpng) refuse, because the frame walk reaches a
// record outside the file, gets the same message and status from quilp, the file
// named, before anything is shown.
TEST(Quilp, RefusesWhatTheOtherToolsRefuse) {
  const auto sprite = testing_support::MakeViewerSprite(1, 2, 3);
  const int64_t size = static_cast<int64_t>(sprite.bytes.size());
  // The records as MakeViewerSprite lays them out: each sequence after its three
  // frames, the action after both. Frame slot 1 (16 + 4 bytes into its sequence) and
  // view slot 0 (28 bytes into the action) are used; pCell lies 12 bytes into a frame.
  const int32_t firstFrame = 160, firstSeq = firstFrame + 3 * 32;
  const int32_t action = firstSeq + 144 + 3 * 32 + 144;
  struct Case {
    const char* what;
    int32_t at, value;
  };
  for (const Case& c : {
           Case{"a frame just past the end", firstSeq + 20, static_cast<int32_t>(size) + 4},
           Case{"a frame beyond the viewer's tables", firstSeq + 20, 70000},
           Case{"a sequence outside", action + 28, static_cast<int32_t>(size)},
           Case{"a cell outside", firstFrame + 12, static_cast<int32_t>(size) - 10},
           Case{"a cell before the file", firstFrame + 12, -24},
       }) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::vector<uint8_t> bytes = sprite.bytes;
    host::StoreU32(bytes.data() + c.at, static_cast<uint32_t>(c.value));
    WriteSprite(dir, "S.WAX", bytes);
    auto dump = testing_support::RunProgram("waxdump", {.input = "S.WAX\n", .cwd = dir.path()});
    ASSERT_EQ(dump.err.rfind("waxdump: the ", 0), 0u) << dump.err;
    QuilpRun run = RunQuilp(dir, {"s.wax"}, "esc");
    EXPECT_EQ(run.result.err, "quilp: S.WAX: " + dump.err.substr(9));
    EXPECT_EQ(run.result.status, dump.status);
    EXPECT_TRUE(run.captures.empty());
  }
}

// A structure that reaches beyond the first 32000 bytes, which the viewer indexes as
// the DOS program did, is shown as far as the index goes, and standard error says so.
TEST(Quilp, SaysWhereTheIndexEnds) {
  samples::WaxWriter w;
  w.AddBytes(std::vector<uint8_t>(32000, 0));
  const int32_t cell = w.AddRawCell(2, 2, {1, 2, 3, 4});
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(cell);
  std::array<int32_t, 32> views{};
  views.fill(w.AddSeq(frames));
  const int32_t action = w.AddWax(views);
  w.SetAction(0, action);
  w.SetHeaderField(2, 1);
  ScratchDir dir;
  WriteSprite(dir, "FAR.WAX", w.Bytes());
  QuilpRun run = RunQuilp(dir, {"far.wax"}, "esc");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.err, "quilp: FAR.WAX: the Wax record at offset " + std::to_string(action) +
                                " reaches beyond the first 32000 bytes, which quilp indexes: it "
                                "does not show the frames reached through it as they are\n");
  EXPECT_EQ(run.captures.size(), 1u);
}

// A sprite of many frames, raw and compressed, of both size conventions: Up through
// all of them and past the last, then Down back past the first. Every capture shows
// the right frame, pixel for pixel, with the palette loaded.
TEST(Quilp, StepsThroughManyFramesInBothDirections) {
  for (bool gameSizes : {false, true}) {
    ScratchDir dir;
    auto sprite = testing_support::MakeViewerSprite(3, 2, 4, gameSizes);
    const int n = static_cast<int>(sprite.frames.size());
    WriteSprite(dir, "many.wax", sprite.bytes);
    std::string keys;
    std::vector<int> shown = {1};
    for (int i = 0; i < n + 1; ++i) {
      keys += "up,";
      shown.push_back(shown.back() % n + 1);
    }
    for (int i = 0; i < n + 2; ++i) {
      keys += "down,";
      shown.push_back(shown.back() == 1 ? n : shown.back() - 1);
    }
    QuilpRun run = RunQuilp(dir, {"many.wax"}, keys + "esc");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.captures.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      const int frame = shown[i];
      EXPECT_EQ(
          Difference(run.captures[i], Expected(sprite.frames[frame - 1], "MANY.WAX", frame, n)), "")
          << "capture " << i + 1 << ", frame " << frame << (gameSizes ? ", game sizes" : "");
    }
    const auto palette = samples::SamplePalette();
    ASSERT_EQ(run.captures[0].palette.size(), 256u);
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(run.captures[0].palette[i][c], host::ExpandLevel(palette[3 * i + c])) << i;
  }
}

// A key other than the arrows and Escape draws the same frame again; F12 also saves
// the screen, never over an existing file.
TEST(Quilp, OtherKeysRedrawAndF12SavesTheScreen) {
  ScratchDir dir;
  auto sprite = testing_support::MakeViewerSprite(1, 1, 3);
  WriteSprite(dir, "S.WAX", sprite.bytes);
  testing_support::WriteText(dir / "quilp000.png", "kept");
  QuilpRun run = RunQuilp(dir, {"s.wax"}, "up,x,f12,left,f12,esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.captures.size(), 6u);
  const host::Screen second = Expected(sprite.frames[1], "S.WAX", 2, 3);
  for (size_t i = 1; i < 6; ++i) EXPECT_EQ(Difference(run.captures[i], second), "") << i;
  EXPECT_EQ(testing_support::ReadText(dir / "quilp000.png"), "kept");
  for (const char* name : {"QUILP001.PNG", "QUILP002.PNG"}) {
    PngImage shot = testing_support::ReadPng(dir / name);
    ASSERT_TRUE(shot.ok) << name;
    EXPECT_EQ(Difference(shot, second), "") << name;
    EXPECT_EQ(shot.palette, run.captures[0].palette) << name;
  }
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "QUILP003.PNG"));
}

// The upper line's rectangle: from x 1 to 8 × its length, rows 1 to 14, in colour 15 on
// 0, painted over a cell that covers the whole screen. The lower line lies under it.
TEST(Quilp, TextLinesCoverTheirRectangles) {
  ScratchDir dir;
  samples::WaxWriter w;
  // The structure first, in the 32000 bytes the viewer indexes; the cell after it.
  const int32_t cell = 160 + 32 + 144 + 156;
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(cell);
  std::array<int32_t, 32> views{};
  views.fill(w.AddSeq(frames));
  w.SetAction(0, w.AddWax(views));
  ASSERT_EQ(w.AddRawCell(320, 200, std::vector<uint8_t>(64000, 7)), cell);
  w.SetHeaderField(2, 10);  // frames 2 to 10 read the header as their frame record
  WriteSprite(dir, "FULL.WAX", w.Bytes());
  QuilpRun run = RunQuilp(dir, {"full.wax"}, "down,esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.captures.size(), 2u);
  const PngImage& first = run.captures[0];
  const int right = 8 * static_cast<int>(std::string("Frame  1 of  10  ").size());
  int bright = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint8_t p = first.At(x, y);
      if (x >= 1 && x <= right && y >= 1 && y <= 14) {
        ASSERT_TRUE(p == 0 || p == 15) << x << "," << y;
        bright += p == 15;
      } else if (x == 0 || y == 0) {
        ASSERT_EQ(p, 0) << x << "," << y;  // the cell fills x and y 1 to 320 and 200
      } else {
        ASSERT_EQ(p, 7) << x << "," << y;
      }
    }
  }
  EXPECT_GT(bright, 40);
  // Down from frame 1 shows frame 10, whose record is the header: version 0, nSeqs 0,
  // nFrames 10, and pCell = nCells = 0, the header read as a cell 0 wide: nothing but
  // the two lines.
  host::Screen tenth;
  host::DrawText(tenth, 1, 15, 0, "Viewing FULL.WAX", 1, 185);
  host::DrawText(tenth, 1, 15, 0, "Frame  10 of  10  ", 1, 1);
  EXPECT_EQ(Difference(run.captures[1], tenth), "");
}

}  // namespace
