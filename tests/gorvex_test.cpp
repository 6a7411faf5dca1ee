// gorvex's whole run: its command line, its messages and exit statuses, and the level
// file that appears only when a conversion is complete; in-process, but for what the
// process itself does (its status and streams, a terminal, a file-size limit, a closed
// pipe).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "levelconv/console_out.h"
#include "levelconv/gorvex_front.h"
#include "support/gorvex_in_process.h"
#include "support/pty_session.h"
#include "support/run_program.h"
#include "tools/samples/wad_writer.h"

namespace {

using samples::WadMap;
using samples::WadSector;
using samples::WadWriter;
using testing_support::ReadText;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// A map of n square rooms side by side, each on its own, one-sided walls only.
WadMap Rooms(const std::string& name, int n) {
  WadMap m;
  m.name = name;
  for (int i = 0; i < n; ++i) {
    int16_t s = m.AddSector();
    auto x = static_cast<int16_t>(i * 128);
    int16_t a = m.AddVertex(x, 0), b = m.AddVertex(x, 64);
    int16_t c = m.AddVertex(static_cast<int16_t>(x + 64), 64);
    int16_t d = m.AddVertex(static_cast<int16_t>(x + 64), 0);
    m.AddLine(a, b, s);
    m.AddLine(b, c, s);
    m.AddLine(c, d, s);
    m.AddLine(d, a, s);
  }
  return m;
}

std::vector<uint8_t> WadOf(const std::vector<WadMap>& maps) {
  WadWriter w;
  for (const WadMap& m : maps) w.AddMap(m);
  return w.Bytes();
}

std::string Progress(int sectors) {
  std::string out;
  char line[24];
  for (int s = 0; s < sectors; ++s) {
    std::snprintf(line, sizeof line, "Sector %4d\r", s);
    out += line;
  }
  return out;
}

std::string ConsoleOf(int sectors, bool keep) {
  return std::string(keep ? "Creating texture and wall lists...\n" : "Creating wall list...\n") +
         Progress(sectors) + "\nAssembling sectors...\n" + Progress(sectors);
}

// The number after "NUMSECTORS " in a level file, -1 when there is none.
int SectorCount(const std::string& level) {
  size_t at = level.find("NUMSECTORS ");
  return at == std::string::npos ? -1 : std::atoi(level.c_str() + at + 11);
}

class Gorvex : public ::testing::Test {
 protected:
  void SetUp() override {
    // doom2.wad, the default: MAP07 of one room, E1M1 of two, MAP01 of three.
    WriteBytes(dir / "doom2.wad", WadOf({Rooms("MAP07", 1), Rooms("E1M1", 2), Rooms("MAP01", 3)}));
    WriteBytes(dir / "doom.wad", WadOf({Rooms("E1M1", 4)}));
    std::filesystem::create_directory(dir / "maps");
    WriteBytes(dir / "maps/town.wad", WadOf({Rooms("E1M1", 5)}));
    WriteBytes(dir / "my-maps.wad", WadOf({Rooms("MAP01", 6)}));
    std::filesystem::create_directory(dir / "my maps");
    WriteBytes(dir / "my maps/the boss.wad", WadOf({Rooms("MAP01", 7)}));
  }
  // The run in-process, in the scratch directory.
  testing_support::RunResult Run(const std::vector<std::string>& args) {
    return testing_support::RunGorvexIn(dir.path(), args);
  }
  // The program as a process, for what is the process's own: its exit status, its
  // streams, its terminal, its limits.
  testing_support::RunResult RunProcess(const std::vector<std::string>& args) {
    return RunProgram("gorvex", {.args = args, .cwd = dir.path(), .timeoutSeconds = 20});
  }
  std::string Level() { return ReadText(dir / "secbase.lev"); }
  bool LevelExists() { return testing_support::FileExistsOnHost(dir / "secbase.lev"); }
  // Names in the directory other than the fixtures, e.g. a left-over temporary file.
  std::vector<std::string> Strays() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      std::string n = e.path().filename().string();
      if (n != "maps" && n != "my maps" && n != "secbase.lev" && n.find(".wad") == n.npos)
        names.push_back(n);
    }
    return names;
  }
  ScratchDir dir;
};

TEST_F(Gorvex, UsageTextForNoneOrMoreThanTwoArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"/t"},  // the switch is no argument
      {"-t", "/T"},
      {"a", "b", "c"},
      {"my-maps.wad", "MAP01", "-t", "x"},
      {"MAP01", "/t", "doom2.wad", "-T", "MAP07"},
  };
  for (const auto& args : cases) {
    auto r = Run(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, levelconv::kUsageText) << shown;
    EXPECT_EQ(r.err, "") << shown;
  }
  EXPECT_EQ(levelconv::kUsageText,
            std::string("GORVEX - converts DOOM levels (geometry only!) to DF\n"
                        "Use: gorvex wadname mapname [/t]\n"
                        "or gorvex mapname [/t]\n"
                        "wadname - name of WAD file (default - doom2.wad)\n"
                        "mapname - DOOM map name in MAPxx or ExMx notation\n"
                        "add /t switch to keep DOOM textures. Default - all textures are set to "
                        "IF1.BM\n"
                        "program creates the file secbase.lev containing \"converted\" level\n"));
  EXPECT_FALSE(LevelExists());
}

TEST_F(Gorvex, ConvertsTheMapNamedWithTheSwitchAnywhere) {
  struct Case {
    std::vector<std::string> args;
    bool keep;
    int sectors;  // tells the maps apart
  };
  const std::vector<Case> cases = {
      {{"e1m1"}, false, 2},  // map names are upper-cased; the WAD is doom2.wad
      {{"/t", "MAP07"}, true, 1},
      {{"MAP07", "/t"}, true, 1},
      {{"MAP07", "-T"}, true, 1},
      {{"-t", "MAP07", "/T"}, true, 1},
      {{"doom", "E1M1"}, false, 4},  // doom.wad
      {{"doom2.wad", "map01"}, false, 3},
      {{"DOOM2.WAD", "/T", "MAP01"}, true, 3},
      {{"maps/town.wad", "E1M1"}, false, 5},  // a "/t" inside a path is no switch
      {{"/t", "maps/town.wad", "E1M1"}, true, 5},
      {{"maps/town.wad", "E1M1", "/t"}, true, 5},
      {{"my-maps.wad", "MAP01", "-t"}, true, 6},           // a "-" inside a name is no switch
      {{"my maps/the boss.wad", "MAP01", "-t"}, true, 7},  // a name keeps its blanks
      {{"/t", "my maps/the boss", "MAP01"}, true, 7},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    auto r = Run(c.args);
    EXPECT_EQ(r.status, 0) << shown << r.out;
    EXPECT_EQ(r.out, ConsoleOf(c.sectors, c.keep)) << shown;
    EXPECT_EQ(SectorCount(Level()), c.sectors) << shown;
    EXPECT_EQ(Level().find("TEXTURES 2\r\n") != std::string::npos, !c.keep) << shown;
  }
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

// On a terminal the last progress line is ended, so that the shell's prompt does not
// overwrite it; in batch use (every other test here) the output stays as it was.
TEST_F(Gorvex, ProgressOnATerminalEndsWithALineEnd) {
  testing_support::PtySession pty("gorvex", {"/t", "MAP01"}, dir.path());
  EXPECT_EQ(pty.Wait(20000), 0);
  // The terminal turns each line end into CR LF.
  std::string expected = "Creating texture and wall lists...\r\n" + Progress(3) +
                         "\r\nAssembling sectors...\r\n" + Progress(3) + "\r\n";
  EXPECT_EQ(pty.Output(), expected);
  EXPECT_EQ(SectorCount(Level()), 3);

  // No sectors, no progress: nothing to end.
  WadMap none;
  none.name = "MAP09";
  WriteBytes(dir / "none.wad", WadOf({none}));
  testing_support::PtySession empty("gorvex", {"none", "MAP09"}, dir.path());
  EXPECT_EQ(empty.Wait(20000), 0);
  EXPECT_EQ(empty.Output(), "Creating wall list...\r\n\r\nAssembling sectors...\r\n");
}

// Each progress line holds the sector right-aligned in 4 columns and no more: a wider
// number takes the room it needs.
TEST(GorvexProgress, SectorNumbersRightAlignedInFourColumns) {
  struct Case {
    int sector;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{0, "Sector    0\r"},
                                         {42, "Sector   42\r"},
                                         {1691, "Sector 1691\r"},
                                         {32767, "Sector 32767\r"}}) {
    std::string out;
    levelconv::ConsoleOut console(&out);
    console.SectorProgress(c.sector);
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(Gorvex, WadNamesAreCompletedOnlyWithoutAnExtension) {
  WriteBytes(dir / "maps.w", WadOf({Rooms("MAP02", 5)}));
  WriteBytes(dir / "mywad.wad", WadOf({Rooms("MAP02", 6)}));
  auto r = Run({"maps.w", "MAP02"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(SectorCount(Level()), 5);
  r = Run({"mywad", "MAP02"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(SectorCount(Level()), 6);
  r = Run({"mywad.w", "MAP02"});
  EXPECT_EQ(r.out, "Can't open file mywad.w\nmywad.w: No such file or directory\n");
}

TEST_F(Gorvex, MessagesAndStatusesOfFailures) {
  WriteBytes(dir / "notwad.wad", {'W', 'A', 'D', '2', 0, 0, 0, 0, 12, 0, 0, 0});
  WriteBytes(dir / "tiny.wad", {'P', 'W'});
  WriteBytes(dir / "empty.wad", WadWriter("IWAD").Bytes());
  // MAP01 lacks VERTEXES, and no later map has one.
  WadWriter noVertexes;
  WadMap m = Rooms("MAP01", 1);
  noVertexes.AddLump("MAP01", {});
  noVertexes.AddLump("SIDEDEFS", samples::SidedefsLump(m.sidedefs));
  noVertexes.AddLump("SECTORS", samples::SectorsLump(m.sectors));
  noVertexes.AddLump("LINEDEFS", samples::LinedefsLump(m.linedefs));
  WriteBytes(dir / "novert.wad", noVertexes.Bytes());
  // The entry count runs far past the end of the file.
  WadWriter damaged;
  damaged.AddMap(Rooms("MAP01", 1));
  WriteBytes(dir / "damaged.wad", damaged.Bytes(0x7fffffff));
  // A download cut short: the directory, at the end, is missing its last entries.
  std::vector<uint8_t> cut = WadOf({Rooms("MAP01", 1), Rooms("MAP02", 1)});
  cut.resize(cut.size() - 100);
  WriteBytes(dir / "cut.wad", cut);

  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"nothere", "MAP01"},
       "Can't open file nothere.wad\nnothere.wad: No such file or directory\n"},
      {{"notwad.wad", "MAP01"}, "notwad.wad is not a WAD file!\n"},
      {{"tiny", "MAP01"}, "tiny.wad is not a WAD file!\n"},
      {{"MAP05"}, "Cannot find MAP05 in doom2.wad\n"},
      {{"map07abcdef"}, "Cannot find MAP07ABC in doom2.wad\n"},  // cut to 8, then upper-cased
      {{"-tmap01"}, "Cannot find -TMAP01 in doom2.wad\n"},       // a switch is a whole argument
      {{"MAP07/t"}, "Cannot find MAP07/T in doom2.wad\n"},
      {{"/x", "MAP01", "/t"}, "Can't open file /x.wad\n/x.wad: No such file or directory\n"},
      {{"empty", "MAP01"}, "Cannot find MAP01 in empty.wad\n"},
      {{"novert", "map01"}, "Cannot find VERTEXES for MAP01\n"},
      {{"damaged", "MAP01"}, "damaged.wad is cut short: its directory lies outside the file\n"},
      {{"cut", "MAP01"}, "cut.wad is cut short: its directory lies outside the file\n"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.out;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  std::filesystem::remove(dir / "doom2.wad");
  EXPECT_EQ(Run({"MAP01"}).out,
            "Can't open file doom2.wad\ndoom2.wad: No such file or directory\n");
  EXPECT_FALSE(LevelExists());
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

TEST_F(Gorvex, TakesALumpThatTheMapLacksFromALaterMap) {
  WadMap first = Rooms("MAP01", 1), second = Rooms("MAP02", 7);
  WadWriter w;
  w.AddLump("MAP01", {});
  w.AddLump("LINEDEFS", samples::LinedefsLump(first.linedefs));
  w.AddLump("SIDEDEFS", samples::SidedefsLump(first.sidedefs));
  w.AddLump("VERTEXES", samples::VertexesLump(first.vertices));
  w.AddMap(second);
  WriteBytes(dir / "later.wad", w.Bytes());
  auto r = Run({"later", "MAP01"});
  EXPECT_EQ(r.status, 0) << r.out;
  // Seven sectors of MAP02; MAP01's own sidedefs all face sector 0.
  EXPECT_EQ(SectorCount(Level()), 7);
  EXPECT_NE(Level().find("SECTOR 0\r\n"), std::string::npos);
  EXPECT_EQ(r.out, ConsoleOf(7, false));
}

TEST_F(Gorvex, AFailedRunLeavesTheEarlierLevelFileAlone) {
  testing_support::WriteText(dir / "secbase.lev", "an earlier level\r\n");
  WadMap m = Rooms("MAP01", 2);
  m.linedefs[5].left = 40;  // a sidedef that the map does not have
  WriteBytes(dir / "bad.wad", WadOf({m}));
  auto r = Run({"bad", "MAP01"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Creating wall list...\nRecord 40 is outside SIDEDEFS, which holds 8 records\n");
  EXPECT_EQ(Level(), "an earlier level\r\n");
  EXPECT_EQ(Strays(), std::vector<std::string>{});

  m = Rooms("MAP01", 2);
  m.linedefs[6].end = -3;  // a vertex that the map does not have
  WriteBytes(dir / "bad.wad", WadOf({m}));
  r = Run({"bad", "MAP01"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, ConsoleOf(2, false) + "Record -3 is outside VERTEXES, which holds 8 records\n");
  EXPECT_EQ(Level(), "an earlier level\r\n");

  // A lump that runs past the end of the file.
  WadWriter w;
  w.AddMap(Rooms("MAP01", 1));
  w.AddEntry("MAP02", 0, 0);
  w.AddEntry("SIDEDEFS", 100, 300000);
  WriteBytes(dir / "short.wad", w.Bytes());
  r = Run({"short", "MAP02"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "SIDEDEFS for MAP02 runs past the end of the file\n");
  EXPECT_EQ(Level(), "an earlier level\r\n");
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

TEST_F(Gorvex, CannotCreateTheLevelFile) {
  ASSERT_EQ(::mkdir((dir / "secbase.lev").c_str(), 0755), 0);
  auto r = Run({"MAP07"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Cannot create secbase.lev\nsecbase.lev: Is a directory\n");
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

TEST_F(Gorvex, AWriteErrorIsReportedAndKeepsTheEarlierLevel) {
  testing_support::WriteText(dir / "secbase.lev", "an earlier level\r\n");
  // Files of at most 1024 bytes, and no signal for a write beyond that.
  auto r = RunProgram("/bin/sh", {.args = {"-c", "ulimit -f 2; trap '' XFSZ; exec \"$0\" MAP01",
                                           testing_support::ProgramPath("gorvex")},
                                  .cwd = dir.path(),
                                  .timeoutSeconds = 20});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            ConsoleOf(3, false) +
                "Some disturbance in the Force with the code 101\nsecbase.lev: File too large\n");
  EXPECT_EQ(Level(), "an earlier level\r\n");
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

// Standard output carries only messages and progress: a reader that has gone away
// before the first of them does not end the conversion.
TEST_F(Gorvex, AClosedPipeOnStandardOutputDoesNotStopTheConversion) {
  auto r = RunProgram(
      "/bin/sh", {.args = {"-c", "exec 3>&1; (sleep 0.3; \"$0\" MAP01; echo \"status $?\" >&3) | :",
                           testing_support::ProgramPath("gorvex")},
                  .cwd = dir.path(),
                  .timeoutSeconds = 20});
  EXPECT_EQ(r.out, "status 0\n");
  EXPECT_EQ(SectorCount(Level()), 3);
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

TEST_F(Gorvex, UsesALongWadPathWhole) {
  std::string sub = "a-directory-name-that-is-long-enough/and-one-more-level-below-it/";
  std::filesystem::create_directories(dir / sub);
  std::string name = sub + "a-wad-file-whose-path-is-longer-than-eighty-characters";
  ASSERT_GT(name.size(), 80u);
  WriteBytes(dir / (name + ".wad"), WadOf({Rooms("MAP03", 2)}));
  auto r = Run({"/t", name, "MAP03"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(SectorCount(Level()), 2);
}

TEST_F(Gorvex, HelpAndVersion) {
  auto r = RunProcess({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, levelconv::kUsageText);
  r = RunProcess({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("gorvex (dfkit) ", 0), 0u) << r.out;
}

// The process ends with its run's status, prints on standard output only and leaves
// the level file in its working directory.
TEST_F(Gorvex, TheProcessEndsWithTheStatusOfItsRun) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{}, 2, levelconv::kUsageText},
      {{"MAP05"}, 1, "Cannot find MAP05 in doom2.wad\n"},
      {{"MAP07"}, 0, ConsoleOf(1, false)},
  };
  for (const Case& c : cases) {
    auto r = RunProcess(c.args);
    EXPECT_EQ(r.status, c.status) << c.out;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(SectorCount(Level()), 1);
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

}  // namespace
