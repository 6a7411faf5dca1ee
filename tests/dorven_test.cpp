// dorven as a program, on a headless display with a scripted keyboard: the early ends,
// the configuration, the captures and their log, the run-time error stops.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/video/screen.h"
#include "support/capture_reader.h"
#include "support/pty_session.h"
#include "support/run_program.h"
#include "tools/samples/pac_writer.h"
#include "tools/samples/wax_writer.h"

namespace {

using samples::PacFile;
using samples::PacRecord;
using samples::SolidFrame;
using testing_support::CapturedScreen;
using testing_support::ReadCaptureLog;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string kTitle = "DORVEN Velmo 95\n";

class Dorven : public ::testing::Test {
 protected:
  void Pac(int number, const PacFile& pac) {
    testing_support::WriteBytes(*dir_ / (std::to_string(number) + ".PAC"), samples::BuildPac(pac));
  }
  void Palette() { testing_support::WriteBytes(*dir_ / "BEMYPAL.PAL", samples::SamplePalette()); }
  void Config(const std::string& text) { testing_support::WriteText(*dir_ / "DORVEN.CFG", text); }

  // keys: the DFKIT_KEYS script; when it is used up every key test finds a key.
  RunResult Run(const std::string& keys, const std::vector<std::string>& env = {}) {
    std::vector<std::string> all = {"DFKIT_VIDEO=headless", "DFKIT_CAPTURE=" + captures(),
                                    "DFKIT_KEYS=" + keys};
    all.insert(all.end(), env.begin(), env.end());
    return testing_support::RunProgram("dorven", {.cwd = dir_->path(), .env = all});
  }
  std::string captures() const { return *dir_ / "captures"; }
  CapturedScreen Capture(int number) {
    auto s = testing_support::ReadCapturePng(testing_support::CapturePath(captures(), number));
    EXPECT_TRUE(s) << "capture " << number;
    return s.value_or(CapturedScreen{320, 200, std::vector<uint8_t>(320 * 200), {}});
  }
  int CaptureCount() {
    int n = 0;
    while (testing_support::FileExistsOnHost(testing_support::CapturePath(captures(), n + 1))) ++n;
    return n;
  }

  // A fresh directory for each case of a table.
  void Fresh() { dir_ = std::make_unique<ScratchDir>(); }

  std::unique_ptr<ScratchDir> dir_ = std::make_unique<ScratchDir>();
};

// One frame record of one colour at each place that names it.
PacFile Frames(const std::vector<PacRecord>& records, const std::string& name = "TEST") {
  PacFile pac;
  pac.name = name;
  pac.records = records;
  return pac;
}

TEST_F(Dorven, EarlyEndsSayWhyAndFail) {
  struct EarlyCase {
    const char* what;
    bool palette;
    std::vector<int> pacs;
    bool pacDirectory;
    const char* config;
    const char* message;
  };
  const std::vector<EarlyCase> cases = {
      {"no palette, PAC files present",
       false,
       {1, 2},
       false,
       nullptr,
       "BEMYPAL.PAL does not exist\n"},
      {"no PAC file", true, {}, false, nullptr, "No .Pac files are in this directory\n"},
      {"only 201.PAC", true, {201}, false, nullptr, "No .Pac files are in this directory\n"},
      {"3.PAC is a directory", true, {}, true, nullptr, "No .Pac files are in this directory\n"},
      // The configuration is read only after the search.
      {"a broken configuration", true, {}, false, "4", "No .Pac files are in this directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.palette) Palette();
    for (int n : c.pacs) Pac(n, Frames({SolidFrame(4, 4, 1)}));
    if (c.pacDirectory) std::filesystem::create_directory(*dir_ / "3.PAC");
    if (c.config) Config(c.config);
    RunResult r = Run("");
    EXPECT_EQ(r.out, kTitle + c.message);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
  }
}

TEST_F(Dorven, KeyDuringTheFirstFrameEndsInTextModeWithZero) {
  Palette();
  Pac(1, Frames({SolidFrame(8, 8, 3), SolidFrame(8, 8, 4)}));
  RunResult r = Run("+2,x");  // before file 1, before frame 1; the key before frame 2
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kTitle + kTitle + kTitle);  // start, after the check, at the end
  EXPECT_EQ(CaptureCount(), 1);
}

TEST_F(Dorven, FailedCheckIsShownAndPlayGoesOn) {
  Palette();
  Pac(1, Frames({SolidFrame(8, 8, 3)}));
  RunResult r = Run("+2", {"DFKIT_MACHINE=mouse=0,xms=1024"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Need mouse loaded to run\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Need 1024k SIMM or onboard ram memory to run\n"), std::string::npos);
  EXPECT_EQ(r.out.find("Program is now starting"), std::string::npos);
  EXPECT_EQ(CaptureCount(), 1);
}

// Without any display and no DFKIT_VIDEO: the check's lines, then one that says why
// nothing is played and how to run without a window, and a failure status instead of
// playing unseen.
TEST_F(Dorven, WithoutADisplaySaysSoAndEnds) {
  Palette();
  Pac(1, Frames({SolidFrame(8, 8, 3)}));
  RunResult r = testing_support::RunProgram(
      "dorven", {.cwd = dir_->path(),
                 .env = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "DFKIT_VIDEO=",
                         "DFKIT_MACHINE=", "DFKIT_KEYS=", "DFKIT_CAPTURE=" + captures()},
                 .timeoutSeconds = 20});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kTitle + "Can't ID Videocard\nNeed 1meg video memory to run\n");
  EXPECT_EQ(r.err,
            "dorven: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY reaches "
            "one); DFKIT_VIDEO=headless runs without a window\n");
  EXPECT_EQ(CaptureCount(), 0);
}

// --help and --version answer without the start-up: no check, no TORVIK.LOG.
TEST_F(Dorven, HelpAndVersionLeaveNoLog) {
  Palette();
  Pac(1, Frames({SolidFrame(8, 8, 3)}));
  for (const char* option : {"--help", "--version"}) {
    RunResult r = testing_support::RunProgram(
        "dorven", {.args = {option}, .cwd = dir_->path(), .env = {"DISPLAY=", "DFKIT_VIDEO="}});
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out.find("DORVEN Velmo"), std::string::npos) << option;
    EXPECT_FALSE(testing_support::FileExistsOnHost(*dir_ / "TORVIK.LOG")) << option;
  }
}

// A read-only file counts, and names are found without regard to case.
TEST_F(Dorven, ReadOnlyAndLowerCaseFilesArePlayed) {
  testing_support::WriteBytes(*dir_ / "bemypal.pal", samples::SamplePalette());
  Pac(3, Frames({SolidFrame(8, 8, 3)}));
  ASSERT_EQ(::chmod((*dir_ / "3.PAC").c_str(), 0444), 0);
  testing_support::WriteBytes(*dir_ / "4.pac", samples::BuildPac(Frames({SolidFrame(8, 8, 4)})));
  testing_support::WriteText(*dir_ / "dorven.cfg", "7,0");
  RunResult r = Run("+6");  // 3.PAC: tests 1 to 4; 4.pac: 5, then its first frame
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(CaptureCount(), 4);
  EXPECT_EQ(Capture(4).At(160, 100), 4);
  EXPECT_EQ(ReadCaptureLog(captures()).at(1).retraces, 7);
}

// frameDelay retraces after each centred frame; pagePause idle-loop iterations at the
// end of the grid pass. A 2-frame file: captures 1..4 centred, 5..6 grid, 7 the next
// round's first frame.
TEST_F(Dorven, ConfigurationSetsTheWaits) {
  struct ConfigCase {
    const char* text;  // nullptr: no DORVEN.CFG
    int64_t delay;
    int64_t pause;
  };
  const std::vector<ConfigCase> cases = {
      {nullptr, 0, 0},       {"2.5\n3.5\n", 2, 4},         {"abc,7", 0, 7},
      {"3,20000", 3, 20000}, {"3\r\n20000\r\n", 3, 20000}, {"&H10,&O17", 16, 15},
      {"-3,-100", 0, 0},     {"\"1,5\",2.5,9", 1, 2},      {"  1e1 , 12abc", 10, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    Fresh();
    Palette();
    Pac(1, Frames({SolidFrame(8, 8, 3), SolidFrame(8, 8, 4)}));
    if (c.text) Config(c.text);
    RunResult r = Run("+9");
    auto log = ReadCaptureLog(captures());
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(log.size(), 7u);
    const int64_t d = c.delay, p = c.pause;
    const std::vector<int64_t> retraces = {0, d, 2 * d, 3 * d, 4 * d, 4 * d, 4 * d};
    const std::vector<int64_t> idle = {0, 0, 0, 0, 0, 0, p};
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].number, static_cast<int>(i + 1));
      EXPECT_EQ(log[i].retraces, retraces[i]) << "capture " << i + 1;
      EXPECT_EQ(log[i].idle, idle[i]) << "capture " << i + 1;
    }
  }
}

TEST_F(Dorven, RunTimeErrorsStopWithTheirMessages) {
  struct StopCase {
    const char* what;
    std::vector<uint8_t> pac;
    const char* config;
    const char* message;
    int status;
  };
  PacRecord badSlot = SolidFrame(2, 2, 1, 40);
  PacRecord negative = SolidFrame(2, 2, 1);
  negative.blockWords = -5;
  PacRecord tooLarge = SolidFrame(2, 2, 1);
  tooLarge.blockWords = 20000;
  const std::vector<StopCase> cases = {
      {"a file shorter than its palette", std::vector<uint8_t>(700, 0), nullptr,
       "Bad record number", 63},
      {"slot 40", samples::BuildPac(Frames({badSlot})), nullptr, "Subscript out of range", 9},
      {"negative block size", samples::BuildPac(Frames({negative})), nullptr,
       "Subscript out of range", 9},
      {"block size 20000", samples::BuildPac(Frames({tooLarge})), nullptr, "Illegal function call",
       5},
      {"one configuration item", samples::BuildPac(Frames({SolidFrame(2, 2, 1)})), "4\n",
       "Input past end of file", 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Palette();
    testing_support::WriteBytes(*dir_ / "1.PAC", c.pac);
    if (c.config) Config(c.config);
    RunResult r = Run("+100");
    // The run-time error's text, then the file being read.
    const char* file = c.config ? "DORVEN.CFG" : "1.PAC";
    EXPECT_EQ(r.err, std::string(c.message) + "\ndorven: while reading " + file + "\n");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.substr(0, kTitle.size()), kTitle);
  }
}

// 103 wide: x = 108.5, drawn at 108; 101 wide: x = 109.5, drawn at 110. The second
// frame's capture shows the first one erased.
TEST_F(Dorven, CentredFramesRoundToEven) {
  Palette();
  PacFile pac = Frames({SolidFrame(103, 50, 5), SolidFrame(101, 51, 6)});
  for (int i = 0; i < 768; ++i) pac.palette.push_back(static_cast<uint8_t>(63 - i % 64));
  Pac(1, pac);
  RunResult r = Run("+3");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(CaptureCount(), 2);
  CapturedScreen first = Capture(1);
  ASSERT_EQ(first.width, 320);
  ASSERT_EQ(first.height, 200);
  EXPECT_EQ(first.At(108, 75), 5);
  EXPECT_EQ(first.At(210, 124), 5);
  EXPECT_EQ(first.At(107, 75), 0);
  EXPECT_EQ(first.At(211, 124), 0);
  EXPECT_EQ(first.At(108, 125), 0);
  ASSERT_EQ(first.palette.size(), 768u);
  for (int i = 0; i < 768; ++i)
    ASSERT_EQ(first.palette[i], host::ExpandLevel(static_cast<uint8_t>(63 - i % 64))) << i;
  CapturedScreen second = Capture(2);
  EXPECT_EQ(second.At(108, 100), 0);
  EXPECT_EQ(second.At(109, 100), 0);
  EXPECT_EQ(second.At(110, 74), 6);
  EXPECT_EQ(second.At(210, 124), 6);
  EXPECT_EQ(second.At(211, 100), 0);
  EXPECT_EQ(second.At(110, 125), 0);
}

// A record of 320 × 200 is centred at (0, 0). Its block can hold at most 32,760
// pixels, so it covers the top half here.
TEST_F(Dorven, FullScreenFrame) {
  Palette();
  PacRecord r = SolidFrame(320, 200, 9);
  r.block = samples::SolidBlock(320, 100, 9);
  Pac(1, Frames({r}));
  ASSERT_EQ(Run("+2").status, 0);
  ASSERT_EQ(CaptureCount(), 1);
  CapturedScreen s = Capture(1);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(s.At(x, y), y < 100 ? 9 : 0) << x << "," << y;
}

// Grid pass: frames 1..6 at columns 11, 110, 209 and rows 1, 100; frame 7 on a cleared
// page at row 0. A pause before each clearing: after frame 6 and after the last frame.
TEST_F(Dorven, GridPassOfSevenAndSixFrames) {
  for (int frames : {7, 6}) {
    SCOPED_TRACE(frames);
    Fresh();
    Palette();
    Config("0,500");
    std::vector<PacRecord> records;
    for (int f = 0; f < frames; ++f) {
      PacRecord r = SolidFrame(5, 5, static_cast<uint8_t>(20 + f), static_cast<int16_t>(f + 1));
      r.offsetX = 2;
      r.offsetY = 3;
      records.push_back(r);
    }
    Pac(1, Frames(records));
    // The file's key tests, then the next round's test before the file and its first
    // frame.
    const int tests = 1 + 3 * frames + 2;
    RunResult r = Run("+" + std::to_string(tests));
    ASSERT_EQ(r.status, 0);
    const int grid = 2 * frames;  // captures before the grid pass
    ASSERT_EQ(CaptureCount(), 3 * frames + 1);
    auto log = ReadCaptureLog(captures());
    for (int f = 0; f < frames; ++f) {
      CapturedScreen s = Capture(grid + f + 1);
      const int cell = f % 6;
      const int x = 11 + 99 * (cell % 3) + 2, y = (f < 6 ? 1 : 0) + 99 * (cell / 3) + 3;
      EXPECT_EQ(s.At(x, y), 20 + f) << "frame " << f + 1;
      EXPECT_EQ(s.At(x + 4, y + 4), 20 + f) << "frame " << f + 1;
      EXPECT_EQ(s.At(x - 1, y), 0) << "frame " << f + 1;
      EXPECT_EQ(s.At(x, y - 1), 0) << "frame " << f + 1;
      if (f == 6) {
        EXPECT_EQ(s.At(13, 8), 0) << "the first page was cleared";
      }
      EXPECT_EQ(log.at(grid + f).idle, f < 6 ? 0 : 500);
    }
    EXPECT_EQ(log.back().idle, 1000);  // the next round: two pauses of 500
  }
}

// 10.PAC has no frames: no key test, no capture, its caption is left on the screen, and
// the next file's caption (one digit shorter) leaves its last character visible.
TEST_F(Dorven, FileWithoutFramesLeavesItsCaption) {
  Palette();
  Pac(2, Frames({SolidFrame(8, 8, 3)}));
  PacFile empty = Frames({SolidFrame(8, 8, 3)});
  empty.frameCount = 0;
  Pac(10, empty);
  // Round 1: tests 1..4 for 2.PAC, 5 for 10.PAC; round 2: 6 and 7 for 2.PAC.
  ASSERT_EQ(Run("+7").status, 0);
  ASSERT_EQ(CaptureCount(), 4);
  auto captionInk = [](const CapturedScreen& s, int x0) {
    int ink = 0;
    for (int y = 1; y < 15; ++y)
      for (int x = x0; x < x0 + 8; ++x) ink += s.At(x, y) == 2;
    return ink;
  };
  const int lastOfTen = 1 + 8 * (17 + 2 + 5);  // the 'c' of "10.pac"
  EXPECT_EQ(captionInk(Capture(1), lastOfTen), 0);
  EXPECT_GT(captionInk(Capture(4), lastOfTen), 0);
  EXPECT_EQ(Capture(4).At(160, 100), 3);
}

TEST_F(Dorven, FileOfExactlyThePaletteSize) {
  Palette();
  std::vector<uint8_t> bytes(768, 0);
  bytes[17] = 1;
  auto record = samples::EncodePacRecord(SolidFrame(3, 2, 44));
  std::copy(record.begin(), record.end(), bytes.begin() + 19);
  for (int i = 100; i < 768; ++i) bytes[i] = static_cast<uint8_t>(i % 64);
  testing_support::WriteBytes(*dir_ / "1.PAC", bytes);
  ASSERT_EQ(Run("+2").status, 0);
  ASSERT_EQ(CaptureCount(), 1);
  CapturedScreen s = Capture(1);
  EXPECT_EQ(s.At(158, 99), 44);
  EXPECT_EQ(s.At(160, 100), 44);
  EXPECT_EQ(s.At(161, 100), 0);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(s.palette[i], host::ExpandLevel(bytes[i])) << i;
}

// Only 5.PAC and 12.PAC: 5, 12, 5, 12, ..., each with its own palette.
TEST_F(Dorven, PlayOrderSkipsGaps) {
  Palette();
  PacFile five = Frames({SolidFrame(8, 8, 5)});
  PacFile twelve = Frames({SolidFrame(8, 8, 12)});
  five.palette.assign(768, 10);
  twelve.palette.assign(768, 20);
  Pac(5, five);
  Pac(12, twelve);
  ASSERT_EQ(Run("+14").status, 0);
  ASSERT_EQ(CaptureCount(), 10);
  const std::vector<int> centre = {5, 5, 0, 12, 12, 0, 5, 5, 0, 12};
  for (int i = 0; i < 10; ++i) {
    CapturedScreen s = Capture(i + 1);
    EXPECT_EQ(s.At(160, 100), centre[i]) << "capture " << i + 1;
    const int file = i % 6 < 3 ? 5 : 12;
    EXPECT_EQ(s.palette.at(0), host::ExpandLevel(file == 5 ? 10 : 20)) << "capture " << i + 1;
  }
}

}  // namespace

namespace {

TEST(DorvenOptions, HelpAndVersionAnswerAlone) {
  ScratchDir dir;
  auto help = testing_support::RunProgram("dorven", {.args = {"--help"}, .cwd = dir.path()});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: dorven\n", 0), 0u) << help.out;
  auto version = testing_support::RunProgram("dorven", {.args = {"--version"}, .cwd = dir.path()});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("dorven (dfkit) ", 0), 0u) << version.out;
}

}  // namespace

namespace {

// On a terminal the title is cyan (PC colour 3) at row 1, column 1 of a cleared screen,
// and the colour is put back at the end.
TEST(DorvenTerminal, TitleInColourThreeAtTheTop) {
  ScratchDir dir;
  testing_support::PtySession pty("dorven", {}, dir.path());
  EXPECT_TRUE(pty.WaitFor("BEMYPAL.PAL does not exist"));
  EXPECT_EQ(pty.Wait(), 1);
  const std::string& out = pty.Output();
  EXPECT_EQ(out.rfind("\x1b[2J\x1b[H\x1b[22;36m\x1b[1;1HDORVEN Velmo 95\r\n", 0), 0u) << out;
  EXPECT_NE(out.find("BEMYPAL.PAL does not exist\r\n\x1b[0m"), std::string::npos) << out;
}

}  // namespace
