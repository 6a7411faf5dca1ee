// One rule for every writer: a read-only target (mode 0444, attrib +r) is refused with
// the reason "the file is read-only" and status 1, and stays as it was, mark and all. On
// Windows a DOS device name given as an output is refused too; elsewhere it is a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/fault_fixtures.h"
#include "support/mission_fixtures.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"
#include "tools/samples/wad_writer.h"
#include "tools/samples/wax_writer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;

const char* const kTriangleLevel =
    "LEV 2.1\nNUMSECTORS 1\nSECTOR 0\n VERTICES 3\n"
    "  X: 0.00 Z: 0.00\n  X: 8.00 Z: 0.00\n  X: 0.00 Z: 8.00\n"
    " WALLS 3\n  WALL LEFT: 0 RIGHT: 1 ADJOIN: -1\n"
    "  WALL LEFT: 1 RIGHT: 2 ADJOIN: -1\n"
    "  WALL LEFT: 2 RIGHT: 0 ADJOIN: -1\n";
const Bytes kEarlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
constexpr auto kWriteBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

struct WriterCase {
  const char* what;
  const char* program;
  // The inputs; a target that is not one of them is made with other bytes.
  std::function<void(const ScratchDir&)> prepare;
  RunOptions options;
  const char* target;
  const char* message;  // on standard error, or output for gorvex, which prints there
};

std::vector<WriterCase> Cases() {
  static const auto job = testing_support::MakeRebuildJob(2, 8);
  const auto gob = [](const ScratchDir& dir) {
    samples::GobWriter g;
    g.AddFile("A.DAT", {1, 2, 3});
    WriteBytes(dir / "A.GOB", g.Bytes());
    WriteBytes(dir / "B.DAT", {4, 5});
  };
  return {
      {"tarnwick",
       "tarnwick",
       [](const ScratchDir& dir) { PutRebuildJob(dir.path(), job, "OLD.WAX"); },
       {.input = RebuildAnswers(job, "OLD.WAX", "NEW.WAX")},
       "NEW.WAX",
       "tarnwick: cannot create NEW.WAX: the file is read-only\n"},
      {"kestrum",
       "kestrum",
       [](const ScratchDir& dir) { WriteBytes(dir / "S.WAX", job.wax); },
       {.input = "S.WAX A.FME B.FME\n"},
       "A.FME",
       "kestrum: cannot create FME number 1: A.FME: the file is read-only\n"},
      {"gobpack add",
       "gobpack",
       gob,
       {.args = {"add", "A.GOB", "B.DAT"}},
       "A.GOB",
       "gobpack: cannot write A.GOB: the file is read-only\n"},
      {"gobpack extract",
       "gobpack",
       gob,
       {.args = {"extract", "A.GOB", "--force"}},
       "A.DAT",
       "gobpack: cannot write A.DAT: the file is read-only\n"},
      {"dfpng pack",
       "dfpng",
       [](const ScratchDir& dir) {
         WriteBytes(dir / "S.WAX", samples::GenerateGameWax(2, 2).bytes);
         ASSERT_EQ(
             RunProgram("dfpng", {.args = {"unpack", "S.WAX", "d"}, .cwd = dir.path()}).status, 0);
       },
       {.args = {"pack", "d", "OUT.WAX"}},
       "OUT.WAX",
       "dfpng: OUT.WAX: cannot be written: the file is read-only\n"},
      {"dfpng palette",
       "dfpng",
       [](const ScratchDir& dir) { WriteBytes(dir / "P.PAL", Bytes(768, 7)); },
       {.args = {"palette", "P.PAL", "P.gpl"}},
       "P.gpl",
       "dfpng: P.gpl: cannot be written: the file is read-only\n"},
      {"levpng",
       "levpng",
       [](const ScratchDir& dir) { testing_support::WriteText(dir / "L.LEV", kTriangleLevel); },
       {.args = {"L.LEV", "out.png"}},
       "out.png",
       "levpng: cannot create out.png: the file is read-only\n"},
      {"gorvex",
       "gorvex",
       [](const ScratchDir& dir) {
         samples::WadWriter w;
         w.AddMap(samples::GridMap(2, 2));
         WriteBytes(dir / "grid.wad", w.Bytes());
       },
       {.args = {"grid.wad", "MAP01"}},
       "secbase.lev",
       "Cannot create secbase.lev\nsecbase.lev: the file is read-only\n"},
      {"wadlevel",
       "wadlevel",
       [](const ScratchDir& dir) {
         WriteBytes(dir / "map.wad", testing_support::MissionWad(testing_support::MissionMap()));
         WriteBytes(dir / "L.PAL", testing_support::MissionPalette());
       },
       {.args = {"map.wad", "MAP01", "--palette", "L.PAL", "-o", "OUT.GOB"}},
       "OUT.GOB",
       "wadlevel: cannot write OUT.GOB: the file is read-only\n"},
  };
}

TEST(RefusedTargets, EveryWriterRefusesAReadOnlyFileAndLeavesItAsItWas) {
  for (const WriterCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    c.prepare(dir);
    const std::string target = dir / c.target;
    if (!testing_support::FileExistsOnHost(target)) WriteBytes(target, kEarlier);
    const Bytes earlier = ReadBytes(target);
    fs::permissions(target, kWriteBits, fs::perm_options::remove);
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(dir.path()))
      before.insert(e.path().filename().string());
    RunOptions options = c.options;
    options.cwd = dir.path();
    const testing_support::RunResult r = RunProgram(c.program, options);
    EXPECT_EQ(r.status, 1);
    const std::string& said = std::string(c.program) == "gorvex" ? r.out : r.err;
    EXPECT_TRUE(said.ends_with(c.message)) << said;
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(testing_support::Extra(dir.path(), before), std::set<std::string>{});
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  }
}

struct DeviceNameCase {
  const char* program;
  std::vector<std::string> args;
  std::string input;
  const char* output;   // the name given
  const char* refusal;  // on standard error, on Windows
};

TEST(RefusedTargets, ADosDeviceNameAsAnOutputIsRefusedOnWindowsOnly) {
  static const auto job = testing_support::MakeRebuildJob(1, 8);
  const DeviceNameCase cases[] = {
      {"levpng", {"L.LEV", "NUL"}, "", "NUL", "levpng: cannot create NUL: "},
      {"levpng", {"L.LEV", "con.png"}, "", "con.png", "levpng: cannot create con.png: "},
      {"dfpng", {"unpack", "S.WAX", "CON"}, "", "CON", "dfpng: CON: cannot make the directory: "},
      {"dfpng", {"pack", "d", "Aux.Wax"}, "", "Aux.Wax", "dfpng: Aux.Wax: cannot be written: "},
      {"tarnwick",
       {},
       RebuildAnswers(job, "OLD.WAX", "PRN"),
       "PRN",
       "tarnwick: cannot create PRN: "},
      {"kestrum",
       {},
       "OLD.WAX LPT1.FME\n",
       "LPT1.FME",
       "kestrum: cannot create FME number 1: LPT1.FME: "},
      {"gobpack",
       {"create", "COM9.GOB", "F1.FME"},
       "",
       "COM9.GOB",
       "gobpack: cannot write COM9.GOB: "},
  };
  for (const DeviceNameCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.output);
    ScratchDir dir;
    PutRebuildJob(dir.path(), job, "OLD.WAX");
    WriteBytes(dir / "S.WAX", samples::GenerateGameWax(2, 2).bytes);
    ASSERT_EQ(RunProgram("dfpng", {.args = {"unpack", "S.WAX", "d"}, .cwd = dir.path()}).status, 0);
    testing_support::WriteText(dir / "L.LEV", kTriangleLevel);
    const testing_support::RunResult r =
        RunProgram(c.program, {.args = c.args, .input = c.input, .cwd = dir.path()});
#ifdef _WIN32
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.ends_with(std::string(c.refusal) + "the name is a DOS device name\n"))
        << r.err;
#else
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / c.output));
#endif
  }
}

}  // namespace
