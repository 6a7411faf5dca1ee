// What every program prints must reach its standard output: on a full device the run
// fails with the system's reason, and a pipe whose reader has gone ends it quietly.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"
#include "tools/samples/wad_writer.h"
#include "tools/samples/wax_writer.h"

namespace {

using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

struct PrintingRun {
  const char* program;
  RunOptions options;
  std::function<void(const ScratchDir&)> prepare;
  // gorvex goes on when its console has gone: its level file is what it is run for.
  bool ignoresBrokenPipes = false;
};

std::vector<PrintingRun> Runs() {
  const auto wax = [](const ScratchDir& dir) {
    WriteBytes(dir / "S.WAX", testing_support::MakeThreeFrameWax().bytes);
  };
  const auto gob = [](const ScratchDir& dir) {
    samples::GobWriter g;
    g.AddFile("A.DAT", {1, 2, 3});
    WriteBytes(dir / "A.GOB", g.Bytes());
  };
  return {
      {"waxdump", {.input = "S.WAX\n"}, wax},
      {"kestrum", {.input = "S.WAX A.FME B.FME C.FME\n"}, wax},
      {"goblist", {.args = {"A.GOB"}}, gob},
      {"gobpack", {.args = {"list", "A.GOB"}}, gob},
      {"dfpng",
       {.args = {"unpack", "G.WAX", "d"}},
       [](const ScratchDir& dir) {
         WriteBytes(dir / "G.WAX", samples::GenerateGameWax(2, 2).bytes);
       }},
      {"levpng",
       {.args = {"L.LEV", "out.png"}},
       [](const ScratchDir& dir) {
         testing_support::WriteText(dir / "L.LEV",
                                    "LEV 2.1\nNUMSECTORS 1\nSECTOR 0\n VERTICES 3\n"
                                    "  X: 0.00 Z: 0.00\n  X: 8.00 Z: 0.00\n  X: 0.00 Z: 8.00\n"
                                    " WALLS 3\n  WALL LEFT: 0 RIGHT: 1 ADJOIN: -1\n"
                                    "  WALL LEFT: 1 RIGHT: 2 ADJOIN: -1\n"
                                    "  WALL LEFT: 2 RIGHT: 0 ADJOIN: -1\n");
       }},
      {"gorvex",
       {.args = {"grid.wad", "MAP01"}},
       [](const ScratchDir& dir) {
         // Progress beyond one buffer of standard output, so that a write fails
         // part-way, not only at the end.
         samples::WadWriter w;
         w.AddMap(samples::GridMap(24, 24));
         WriteBytes(dir / "grid.wad", w.Bytes());
       },
       true},
  };
}

RunResult RunWith(const PrintingRun& run, const std::function<void(RunOptions&)>& output) {
  ScratchDir dir;
  run.prepare(dir);
  RunOptions options = run.options;
  options.cwd = dir.path();
  output(options);
  return RunProgram(run.program, options);
}

TEST(StandardStreams, EveryProgramCompletesItsRunWithThePipeItPrintsTo) {
  for (const PrintingRun& run : Runs()) {
    const RunResult r = RunWith(run, [](RunOptions&) {});
    EXPECT_EQ(r.status, 0) << run.program << ": " << r.err;
    EXPECT_NE(r.out, "") << run.program << " prints nothing: the cases below would show nothing";
  }
}

#ifndef _WIN32
TEST(StandardStreams, AFullDeviceFailsTheRunWithTheSystemsReason) {
  for (const PrintingRun& run : Runs()) {
    const RunResult r = RunWith(run, [](RunOptions& options) { options.stdoutPath = "/dev/full"; });
    EXPECT_EQ(r.status, 1) << run.program;
    const std::string said =
        std::string(run.program) + ": cannot write standard output: No space left on device\n";
    EXPECT_TRUE(r.err.size() >= said.size() && r.err.ends_with(said)) << run.program << r.err;
  }
}
#endif

TEST(StandardStreams, APipeWithoutAReaderEndsTheRunQuietly) {
  for (const PrintingRun& run : Runs()) {
    const RunResult r = RunWith(run, [](RunOptions& options) { options.stdoutClosed = true; });
#ifdef _WIN32
    // No broken-pipe signal: the program runs to its end and says nothing of it.
    const int quiet = 0;
#else
    const int quiet = run.ignoresBrokenPipes ? 0 : 128 + SIGPIPE;
#endif
    EXPECT_EQ(r.status, quiet) << run.program << ": " << r.err;
    EXPECT_EQ(r.err.find("standard output"), std::string::npos) << run.program << r.err;
  }
}

}  // namespace
