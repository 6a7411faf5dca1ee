// levpng's run: its command line, the summary line, warnings, the picture it writes,
// and bad levels that stop it with the line and no picture left behind; in-process,
// but for what the process itself does (--help, --version, a file-size limit).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"
#include "levpng/levpng_run.h"
#include "support/in_directory.h"
#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using testing_support::ReadPng;
using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::ScratchDir;

// A triangle room with a square pillar in it, in LF lines.
const char* const kLevel =
    "LEV 2.1\n"
    "NUMSECTORS 1\n"
    "SECTOR 0\n"
    " FLOOR ALTITUDE 0.00\n"
    " VERTICES 7\n"
    "  X: -10.00 Z: 0.00\n"
    "  X: 30.00 Z: 0.00\n"
    "  X: 10.00 Z: 25.50\n"
    "  X: 5.00 Z: 5.00\n"
    "  X: 15.00 Z: 5.00\n"
    "  X: 15.00 Z: 10.00\n"
    "  X: 5.00 Z: 10.00\n"
    " WALLS 7\n"
    "  WALL LEFT: 0 RIGHT: 1 ADJOIN: -1\n"
    "  WALL LEFT: 1 RIGHT: 2 ADJOIN: -1\n"
    "  WALL LEFT: 2 RIGHT: 0 ADJOIN: -1\n"
    "  WALL LEFT: 3 RIGHT: 4 ADJOIN: -1\n"
    "  WALL LEFT: 4 RIGHT: 5 ADJOIN: -1\n"
    "  WALL LEFT: 5 RIGHT: 6 ADJOIN: -1\n"
    "  WALL LEFT: 6 RIGHT: 3 ADJOIN: -1\n";

// What one run left behind. pictureExists answers for out.png alone, and it is just as true for a
// file the test put there beforehand, so tests that plant an older picture compare its text
// instead.
struct LevpngRun {
  testing_support::RunResult result;
  bool pictureExists = false;
};

// levpng's run in-process in dir, its messages as the program prints them.
LevpngRun Levpng(const ScratchDir& dir, const std::string& level, std::vector<std::string> args) {
  testing_support::WriteText(dir / "level.lev", level);
  LevpngRun r;
  {
    testing_support::InDirectory in(dir.path());
    host::SetProgramName("levpng");
    try {
      r.result.status = levpng::RunLevpng(levpng::ReadLevpngArguments(args),
                                          levpng::LevpngConsole(&r.result.out, &r.result.err));
    } catch (const host::Stop& stop) {
      std::string& stream = stop.stream == host::StopStream::kStdout ? r.result.out : r.result.err;
      if (!stop.text.empty()) stream += stop.text + "\n";
      r.result.status = stop.status;
    }
  }
  r.pictureExists = testing_support::FileExistsOnHost(dir / "out.png");
  return r;
}

// The program as a process, for what is the process's own: its streams and status,
// --help and --version, a file-size limit.
LevpngRun LevpngProcess(const ScratchDir& dir, const std::string& level,
                        std::vector<std::string> args, int64_t fileSizeLimit = -1) {
  testing_support::WriteText(dir / "level.lev", level);
  RunOptions o;
  o.fileSizeLimit = fileSizeLimit;
  o.cwd = dir.path();
  o.args = std::move(args);
  LevpngRun r;
  r.result = RunProgram("levpng", o);
  r.pictureExists = testing_support::FileExistsOnHost(dir / "out.png");
  return r;
}

TEST(Levpng, DrawsTheLevelAndSaysWhatItDrew) {
  ScratchDir dir;
  LevpngRun r = Levpng(dir, kLevel, {"level.lev", "out.png"});
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  // The extents are those of the triangle: 30.00 - (-10.00) gives 40.00 across and 25.50 - 0.00
  // gives 25.50. The pillar lies inside and changes only the wall count, 3 + 4 = 7.
  EXPECT_EQ(r.result.out,
            "out.png: 1 sector, 7 walls, X -10.00 to 30.00, Z 0.00 to 25.50 (40.00 x 25.50 "
            "units)\n");
  EXPECT_EQ(r.result.err, "");
  testing_support::PngImage png = ReadPng(dir / "out.png");
  ASSERT_TRUE(png.ok);
  // Without --size the picture is 1024 pixels square, although the map itself is wider than it is
  // high.
  EXPECT_EQ(png.width, 1024u);
  EXPECT_EQ(png.height, 1024u);
  EXPECT_EQ(png.channels, 3);
}

TEST(Levpng, SizeAndSectorOptions) {
  // The cases mix both spellings, "--size 64" and "--size=300", and put options after, before and
  // between the file names. 64 and 8192 are the ends of the accepted range; the usage test refuses
  // 63 and 8193.
  struct Case {
    std::vector<std::string> args;
    uint32_t size;
  } cases[] = {
      {{"level.lev", "out.png", "--size", "64"}, 64},
      {{"--size=300", "level.lev", "out.png", "--sector", "0"}, 300},
      {{"level.lev", "--sector=0", "out.png", "--size", "8192"}, 8192},
  };
  for (const Case& c : cases) {
    // Each case has at least four arguments, so the first three can be indexed without a check.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    ScratchDir dir;
    LevpngRun r = Levpng(dir, kLevel, c.args);
    // A failed ASSERT returns from the whole test, so the cases after it are not run.
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    testing_support::PngImage png = ReadPng(dir / "out.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, c.size);
    EXPECT_EQ(png.height, c.size);
  }
}

// The pillar stays the background's colour inside the room's fill, and a marked
// sector is drawn in the marking colour.
TEST(Levpng, PictureShowsTheIslandOpen) {
  ScratchDir dir;
  // Both runs share one directory, so the marked run has to replace the picture of the unmarked
  // one; a stale out.png would fail the last check.
  for (bool marked : {false, true}) {
    std::vector<std::string> args = {"level.lev", "out.png", "--size", "400"};
    if (marked) args.insert(args.end(), {"--sector", "0"});
    LevpngRun r = Levpng(dir, kLevel, args);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    testing_support::PngImage png = ReadPng(dir / "out.png");
    ASSERT_TRUE(png.ok);
    // Reads a pixel as 0xRRGGBB from three bytes in row order, so bytes 14 18 1e give 0x14181e.
    // ADD_FAILURE does not leave the lambda, hence the return that keeps a point outside the
    // picture from indexing past the pixels.
    auto rgb = [&](uint32_t x, uint32_t y) -> uint32_t {
      if (x >= png.width || y >= png.height) {
        ADD_FAILURE() << x << "," << y << " is outside the picture";
        return 0;
      }
      const uint8_t* p = &png.pixels[(size_t{y} * png.width + x) * 3];
      return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    // 40 units fill 376 pixels across (margin 12): 9.4 pixels a unit; Z 0 at the
    // bottom of the map, 25.5 at its top.
    auto at = [&](double x, double z) {
      // The map is centred in the height left after the margins (24) and a further 14 + 6 pixels:
      // 25.5 units take 239.7 of 356 pixels, so top is 12 + 116.3 / 2 = 70.15. Z grows upwards and
      // y downwards, hence 25.5 - z. The pillar's middle (10, 7.5) lands on pixel (200, 239). A
      // change to the program's layout has to be repeated here.
      const double scale = 376.0 / 40, top = 12 + (400 - 24 - 14 - 6 - 25.5 * scale) / 2;
      return rgb(static_cast<uint32_t>(12 + (x + 10) * scale),
                 static_cast<uint32_t>(top + (25.5 - z) * scale));
    };
    const uint32_t background = 0x14181e;
    EXPECT_EQ(at(10, 7.5), background);  // the pillar
    EXPECT_EQ(at(-9, 20), background);   // outside
    EXPECT_NE(at(0, 2), background);     // the room
    // One point lies low on the left and one above the pillar, so the fill has to be the same
    // colour on different sides of the hole.
    EXPECT_EQ(at(0, 2), at(10, 15));
    // Checks both directions: the marking colour must appear with --sector 0 and must not appear
    // without it.
    EXPECT_EQ(at(0, 2) == 0xd8482e, marked);
  }
}

TEST(Levpng, WarnsButDrawsLevelsWithNothingToDraw) {
  struct Case {
    std::string level;
    std::string warning;
  } cases[] = {
      {"LEV 2.1\nNUMSECTORS 0\n", "levpng: warning: level.lev: the level has no sectors\n"},
      {"LEV 2.1\nNUMSECTORS 1\nSECTOR 0\nVERTICES 0\nWALLS 0\n",
       "levpng: warning: level.lev: the level's sectors have no walls\n"},
      {std::string("\n  ") + kLevel,
       "levpng: warning: level.lev: line 2: blanks before \"LEV 2.1\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    ScratchDir dir;
    LevpngRun r = Levpng(dir, c.level, {"level.lev", "out.png", "--size", "128"});
    EXPECT_EQ(r.result.status, 0);
    // The whole error output is compared, so a second warning would fail the case too.
    EXPECT_EQ(r.result.err, c.warning);
    EXPECT_TRUE(ReadPng(dir / "out.png").ok);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(r.result.out.rfind("out.png: ", 0), 0u) << r.result.out;
  }
}

// Each fault stops levpng with the file, the line and what was expected; no picture
// appears, and one that was there stays as it was.
TEST(Levpng, BadLevelsStopWithTheLineAndLeaveNoPicture) {
  const std::string level = kLevel;
  // Changes the first place where the text occurs. A text that is not in the level makes find
  // return npos and replace throw std::out_of_range, so a case cannot silently run on an unchanged
  // level.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = level;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"not a LEV file", "PK\x03\x04 zip",
       "levpng: level.lev: line 1: not a LEV file: expected \"LEV 2.1\", found \"PK\\x03\\x04\"\n"},
      {"truncated", level.substr(0, level.find("  WALL LEFT: 5")),
       "levpng: level.lev: line 18: expected wall 6 of the 7 that WALLS on line 13 gives, found "
       "the end of the file\n"},
      {"count mismatch", replaced("VERTICES 7", "VERTICES 6"),
       "levpng: level.lev: line 12: a vertex beyond the 6 that VERTICES on line 5 gives\n"},
      {"vertex index out of range", replaced("LEFT: 6 RIGHT: 3", "LEFT: 7 RIGHT: 3"),
       "levpng: level.lev: line 20: LEFT 7 is not a vertex of sector 0, which has vertices 0 to "
       "6\n"},
      {"bad number", replaced("Z: 25.50", "Z: 25,50"),
       "levpng: level.lev: line 8: expected a number after Z:, found \"25,50\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool existing : {false, true}) {
      ScratchDir dir;
      if (existing) testing_support::WriteText(dir / "out.png", "an older picture");
      LevpngRun r = Levpng(dir, c.text, {"level.lev", "out.png"});
      EXPECT_EQ(r.result.status, 1);
      EXPECT_EQ(r.result.err, c.message);
      EXPECT_EQ(r.result.out, "");
      if (existing)
        EXPECT_EQ(testing_support::ReadText(dir / "out.png"), "an older picture");
      else
        EXPECT_FALSE(r.pictureExists);
      // No temporary file left either.
      int files = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
      // level.lev is there in both rounds and the older picture in the second, so one more file
      // would be a leftover of the run.
      EXPECT_EQ(files, existing ? 2 : 1);
    }
  }
}

// These faults come from the files and the level, not from the form of the command line, so the
// status is 1 and no usage is expected. "./level.lev" spells the input's name differently, so
// comparing the two arguments as text would miss that they are one file. The level has one sector,
// numbered 0, so 1 is the first number refused.
TEST(Levpng, OtherFailuresStopWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"missing.lev", "out.png"}, "levpng: cannot read missing.lev: No such file or directory\n"},
      {{".", "out.png"}, "levpng: cannot read .: Is a directory\n"},
      {{"level.lev", "./level.lev"},
       "levpng: ./level.lev is the level file itself; the picture would replace it\n"},
      {{"level.lev", "no/such/dir/out.png"},
       "levpng: cannot create no/such/dir/out.png: No such file or directory\n"},
      {{"level.lev", "out.png", "--sector", "1"},
       "levpng: --sector 1: the level's sectors are 0 to 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScratchDir dir;
    LevpngRun r = Levpng(dir, kLevel, c.args);
    EXPECT_EQ(r.result.status, 1);
    EXPECT_EQ(r.result.err, c.message);
    EXPECT_FALSE(r.pictureExists);
    // This matters most when the picture is named ./level.lev: the refusal has to come before
    // anything is written over the input.
    EXPECT_EQ(testing_support::ReadText(dir / "level.lev"), kLevel);
  }
}

// A write that fails part-way (here past a file-size limit, as on a full disk) leaves
// no picture, not half of one.
TEST(Levpng, AFailedWriteLeavesNoPicture) {
  for (bool existing : {false, true}) {
    ScratchDir dir;
    if (existing) testing_support::WriteText(dir / "out.png", "an older picture");
    LevpngRun r = LevpngProcess(dir, kLevel, {"level.lev", "out.png"}, 2000);
    EXPECT_EQ(r.result.status, 1);
    EXPECT_EQ(r.result.err, "levpng: cannot write out.png: File too large\n");
    if (existing)
      EXPECT_EQ(testing_support::ReadText(dir / "out.png"), "an older picture");
    else
      EXPECT_FALSE(r.pictureExists);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, existing ? 2 : 1);
  }
}

TEST(Levpng, CommandLinesThatDoNotFitGiveTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{}, "a level file and a picture file are needed"},
      {{"level.lev"}, "a level file and a picture file are needed"},
      {{"a", "b", "c"}, "too many file names"},
      {{"level.lev", "out.png", "--size"}, "--size needs a number"},
      {{"level.lev", "out.png", "--size", "63"},
       "--size takes a whole number from 64 to 8192, not \"63\""},
      {{"level.lev", "out.png", "--size=8193"},
       "--size takes a whole number from 64 to 8192, not \"8193\""},
      {{"level.lev", "out.png", "--size", "1e3"},
       "--size takes a whole number from 64 to 8192, not \"1e3\""},
      {{"level.lev", "out.png", "--sector", "-1"}, "--sector takes a whole number from 0"},
      {{"level.lev", "out.png", "--colour", "red"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    ScratchDir dir;
    LevpngRun r = Levpng(dir, kLevel, c.args);
    EXPECT_EQ(r.result.status, 2);
    EXPECT_EQ(r.result.err.rfind(std::string("levpng: ") + c.problem, 0), 0u) << r.result.err;
    EXPECT_NE(r.result.err.find("usage: levpng LEVEL.LEV|ARCHIVE.GOB OUT.PNG [--size PIXELS] [--sector N]"),
              std::string::npos);
    EXPECT_FALSE(r.pictureExists);
  }
}

TEST(Levpng, HelpAndVersion) {
  ScratchDir dir;
  LevpngRun help = LevpngProcess(dir, kLevel, {"--help"});
  EXPECT_EQ(help.result.status, 0);
  EXPECT_EQ(help.result.out.rfind("levpng - draws a DF level file", 0), 0u);
  LevpngRun version = LevpngProcess(dir, kLevel, {"--version"});
  EXPECT_EQ(version.result.status, 0);
  EXPECT_EQ(version.result.out.rfind("levpng (dfkit) ", 0), 0u);
}

// The process prints the summary on standard output, warnings and errors on standard
// error, and ends with the run's status.
TEST(Levpng, TheProcessPrintsOnItsTwoStreams) {
  ScratchDir dir;
  LevpngRun drawn = LevpngProcess(dir, std::string("\n") + kLevel, {"level.lev", "out.png"});
  EXPECT_EQ(drawn.result.status, 0);
  EXPECT_EQ(drawn.result.out.rfind("out.png: 1 sector, 7 walls, ", 0), 0u) << drawn.result.out;
  EXPECT_EQ(drawn.result.err, "levpng: warning: level.lev: line 2: blanks before \"LEV 2.1\"\n");
  EXPECT_TRUE(drawn.pictureExists);
  LevpngRun missing = LevpngProcess(dir, kLevel, {"missing.lev", "other.png"});
  EXPECT_EQ(missing.result.status, 1);
  EXPECT_EQ(missing.result.out, "");
  EXPECT_EQ(missing.result.err, "levpng: cannot read missing.lev: No such file or directory\n");
}

}  // namespace
