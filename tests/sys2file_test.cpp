/*
 * Runs the system requirement check on made-up machines and compares its printed lines, exit
 * status and log file with the expected ones. The CheckSystem tests go through Check, which runs
 * the check in a child process and adds the resulting values on a line starting with '='. The
 * tests cut the output at that sign or compare it whole. Report texts and file lookup are tested
 * directly in the test's own process. A scratch directory per test keeps a log written by one from
 * being seen by another.
 */
#include "sys2file/sys2file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "host/video/machine.h"
#include "host/video/test_settings.h"
#include "support/in_child.h"
#include "support/recording_video.h"
#include "sys2file/system_report.h"

namespace {

using testing_support::RunInChild;
using testing_support::RunResult;
using testing_support::ScratchDir;

// The order is that of the checks: processor, mouse, card, xms, handles, video memory. Tests refer
// to these lines by index and join them in this order, so a line moved here changes what they
// expect.
const char* const kLines[] = {
    "Need 386 or better\n",
    "Need mouse loaded to run\n",
    "Can't ID Videocard\n",
    "Need 1024k SIMM or onboard ram memory to run\n",
    "Need 2 xms handles. Reconfigure in Config.sys\n",
    "Need 1meg video memory to run\n",
};
// Follows the failure lines only when the verdict is kStopOnFailure; with kNone the output goes
// straight on to the '=' line.
const char kSummary[] =
    "All system requirements have not been met. Can't run program.\n"
    "If all requirements have been met but this prog still will\n"
    "not run, send in TORVIK.LOG for evaluation. Sorry\n";
// All six values pass. Tests append one more pair to change a single value, which relies on the
// last pair for a key winning: with ",card=99" added, 16 no longer counts.
const char kPassing[] = "cpu=586,mouse=2,card=16,xms=4096,handles=8,video=1024";

// Runs the check in a child (for its standard output and working directory) on the
// machine given; the six values and whether it passed follow its output on a line of
// their own. A failed check with a verdict ends the child with 1 instead, as in quilp.
RunResult Check(const std::string& machine, sys2file::Verdict verdict, const std::string& cwd) {
  return RunInChild(
      {},
      [verdict, machine] {
        std::string error;
        const auto overrides = host::ParseMachineOverrides(machine, error);
        // A machine string that cannot be parsed ends the run here, before the check could report
        // on values the test did not mean.
        if (!overrides) throw host::Failure(error);
        testing_support::RecordingVideo keyboard;
        const sys2file::SystemCheck c =
            sys2file::CheckSystem(keyboard, host::QueryMachine(true, *overrides), verdict);
        if (!c.passed && verdict == sys2file::Verdict::kStopOnFailure)
          throw host::Stop{"", 1, host::StopStream::kStdout};
        // The '=' marks where the check's own output ends; none of the expected messages contains
        // one.
        std::printf("= %d %d %d %d %d %d %d\n", c.cpuClass, c.mouseButtons, c.cardId, c.xmsKb,
                    c.xmsHandles, c.videoKb, c.passed);
      },
      cwd);
}

TEST(CheckSystem, AllPassedStartsTheProgram) {
  ScratchDir dir;
  auto r = Check(kPassing, sys2file::Verdict::kStopOnFailure, dir.path());
  EXPECT_EQ(r.status, 0);
  // With the stop verdict a pass is announced too. The last 1 is the passed flag.
  EXPECT_EQ(r.out, "Program is now starting\n= 586 2 16 4096 8 1024 1\n");
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "TORVIK.LOG"));
}

// Each threshold on both sides: the failing value prints its line (and for an unknown
// card also the video memory line, since its memory reads 0), the passing one nothing.
TEST(CheckSystem, EachThresholdOnBothSides) {
  // The numbers in lines are indices into kLines. The pairs show which bounds are strict: 1024 xms
  // and 512 video fail and one more passes, while 2 handles and processor 386 are enough. Cards
  // pass from 1 to 20.
  const struct {
    const char* failing;
    const char* passing;
    std::vector<int> lines;
  } cases[] = {
      {"cpu=286", "cpu=386", {0}},     {"cpu=134", "cpu=486", {0}},
      {"cpu=385", "cpu=586", {0}},     {"mouse=0", "mouse=1", {1}},
      {"mouse=-1", "mouse=3", {1}},    {"card=0", "card=1", {2, 5}},
      {"card=21", "card=20", {2, 5}},  {"card=-3", "card=16", {2, 5}},
      {"xms=1024", "xms=1025", {3}},   {"handles=1", "handles=2", {4}},
      {"video=512", "video=513", {5}},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    // Without a verdict a failing machine also reaches the '=' line and ends with 0, so both
    // halves of a case can be read the same way.
    auto fail =
        Check(std::string(kPassing) + "," + c.failing, sys2file::Verdict::kNone, dir.path());
    std::string expected;
    for (int i : c.lines) expected += kLines[i];
    EXPECT_EQ(fail.out.substr(0, fail.out.find('=')), expected) << c.failing;
    EXPECT_EQ(fail.status, 0) << c.failing;
    auto pass =
        Check(std::string(kPassing) + "," + c.passing, sys2file::Verdict::kNone, dir.path());
    // A first character of '=' means the check printed nothing at all, not even the starting
    // message that the stop verdict brings.
    EXPECT_EQ(pass.out.substr(0, 1), "=") << c.passing << ": " << pass.out;
  }
}

TEST(CheckSystem, UnknownCardIsStoredAsZero) {
  ScratchDir dir;
  auto r = Check(std::string(kPassing) + ",card=99", sys2file::Verdict::kNone, dir.path());
  // Card 99 becomes 0, and the 1024 of video memory is dropped to 0 with it, so the check fails.
  EXPECT_NE(r.out.find("= 586 2 0 4096 8 0 0\n"), std::string::npos) << r.out;
}

TEST(CheckSystem, SeveralFailuresInTableOrderThenSummaryLogAndFailureStatus) {
  ScratchDir dir;
  // Card 5 is known, so kLines[2] is absent below. No handles value is given, yet the handles line
  // is expected beside the xms line.
  auto r = Check("cpu=286,mouse=0,card=5,xms=0,video=256", sys2file::Verdict::kStopOnFailure,
                 dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            std::string(kLines[0]) + kLines[1] + kLines[3] + kLines[4] + kLines[5] + kSummary);
  const std::string log = testing_support::ReadText(dir / "TORVIK.LOG");
  // The log ends its lines with \r\n, unlike standard output, which has a bare \n.
  for (const char* text : {"286", "Chips and Technologies 82C450/1/2/3/5/6/7 SuperVGA", "256 kB",
                           "Need mouse loaded to run\r\n", "Need 1meg video memory to run\r\n"})
    EXPECT_NE(log.find(text), std::string::npos) << text << " in\n" << log;
  // If the processor line were missing, find would give npos, the largest value, and the
  // comparison would fail as well.
  EXPECT_EQ(log.find("Need 386 or better\r\n") < log.find("Need mouse"), true);
}

TEST(CheckSystem, WithoutVerdictGoesOnWhateverItFound) {
  ScratchDir dir;
  auto r =
      Check("cpu=134,mouse=0,card=0,xms=0,handles=0,video=0", sys2file::Verdict::kNone, dir.path());
  EXPECT_EQ(r.status, 0);
  std::string expected;
  for (const char* line : kLines) expected += line;
  // All six lines, but neither summary nor log, since both belong to the stop verdict.
  EXPECT_EQ(r.out, expected + "= 134 0 0 0 0 0 0\n");
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "TORVIK.LOG"));
}

TEST(CheckSystem, AnUnwritableLogIsReported) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "TORVIK.LOG");  // a directory cannot be replaced
  auto r = Check("cpu=286", sys2file::Verdict::kStopOnFailure, dir.path());
  EXPECT_NE(r.status, 0);
  // The status alone proves little, as any failed check ends with 1; the file name on standard
  // error shows that the log was the trouble.
  EXPECT_NE(r.err.find("TORVIK.LOG"), std::string::npos) << r.err;
}

TEST(SystemReport, TextsOfTheMachine) {
  host::MachineInfo m{};
  m.cpuClass = 386;
  m.mouseButtons = 2;
  m.mouseMajor = 7;
  m.mouseMinor = 5;
  m.mouseType = 2;
  // Card and video memory are passed separately from the machine record.
  auto r = sys2file::GatherReport(m, 16, 1024);
  EXPECT_EQ(r.processor, "386");
  EXPECT_EQ(r.card, "VESA compatible SuperVGA");
  EXPECT_EQ(r.videoMemory, "1024 kB");
  EXPECT_EQ(r.mouseVersion, " version 7.5 detected");
  EXPECT_EQ(r.mouseType, "serial mouse");
  // Without buttons the version text is empty, although major and minor still hold 7 and 5.
  m.mouseButtons = 0;
  r = sys2file::GatherReport(m, 0, 0);
  EXPECT_EQ(r.card, "Unknown");
  EXPECT_EQ(r.mouseVersion, "");
  const struct {
    int id;
    const char* name;
  } cards[] = {{1, "Acumos AVGA2/3 SuperVGA"},
               {20, "Primus P2000 SuperVGA"},
               {21, "Unknown"},
               {-1, "Unknown"}};
  for (const auto& c : cards) EXPECT_EQ(sys2file::CardName(c.id), c.name);
  // Indexed by mouse type; 0 and 6 lie just outside the named range 1 to 5.
  const char* types[] = {"unknown type", "bus mouse", "serial mouse", "Inport mouse",
                         "PS/2 mouse",   "HP mouse",  "unknown type"};
  for (int t = 0; t <= 6; ++t) EXPECT_EQ(sys2file::MouseTypeName(t), types[t]);
}

TEST(FileExists, DosFindFirst) {
  ScratchDir dir;
  testing_support::WriteText(dir / "BEMYPAL.PAL", "x");
  testing_support::WriteText(dir / "1.pac", "x");
  testing_support::WriteText(dir / "locked.cfg", "x");
  ::chmod((dir / "locked.cfg").c_str(), 0444);
  std::filesystem::create_directory(dir / "Sub");
  testing_support::WriteText(dir / "Sub/frame.wax", "x");
  const std::string d = dir.path() + "/";
  const struct {
    std::string name;
    int16_t result;
  } cases[] = {
      {d + "BEMYPAL.PAL", -1},
      {d + "bemypal.pal", -1},  // case does not matter
      {d + "1.PAC", -1},
      {d + "*.pac", -1},  // wildcards
      {d + "?.PAC", -1},
      {d + "??.pac", 0},
      {d + "locked.cfg", -1},      // read-only files match
      {d + "sub\\FRAME.WAX", -1},  // either separator, case-insensitive directories
      {d + "Sub", 0},              // directories never
      {d + "S*", 0},
      {d + "missing.pal", 0},
      {d + "nodir/BEMYPAL.PAL", 0},
      {"C:" + d + "BEMYPAL.PAL", 0},  // drive prefixes mean nothing here
      {"", 0},
      {std::string("\0", 1) + d + "BEMYPAL.PAL", 0},  // DOS reads up to the NUL
      {d + "BEMYPAL.PAL" + std::string("\0junk", 5), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(sys2file::FileExists(c.name), c.result) << c.name;
}

}  // namespace
