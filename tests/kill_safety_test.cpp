// The writers killed with SIGKILL at many points of their run: the file they replace
// holds either its old bytes or the complete new ones, never part of a run, and their
// temporary files, unnamed until the moment they are renamed into place, are never left
// behind. Where the file system cannot make unnamed files, the named ones they make
// instead go with every way out the program sees (an interrupt, a termination request).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/fault_fixtures.h"
#include "support/run_program.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/gob_writer.h"
#include "tools/samples/wad_writer.h"

namespace {

using testing_support::ReadBytes;
using testing_support::RunOptions;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;

constexpr int kSeeds = 24;

struct Outcome {
  int killed = 0;     // runs that the kill ended before they were done
  int completed = 0;  // runs that ended on their own first
};

// What a kill left beside the expected files. Only a kill in the moment between the
// naming of the complete temporary file and its rename over target leaves one, which
// holds the whole new file; anything else fails the test.
int LeftBehind(const ScratchDir& dir, const std::set<std::string>& expected,
               const std::string& target, const Bytes& complete) {
  int left = 0;
  for (const std::string& extra : testing_support::Extra(dir.path(), expected)) {
    ++left;
    EXPECT_TRUE(testing_support::IsTemporaryOf(extra, target)) << extra;
    EXPECT_TRUE(ReadBytes(dir / extra) == complete) << "a part-way " << extra;
  }
  return left;
}
constexpr int kMostLeftBehind = kSeeds / 4;

// Runs the program once per seed, killed after a random share of its standard output
// and a random delay; check looks at the directory after each run.
template <typename Prepare, typename Check>
Outcome KillAtRandomPoints(const std::string& program, RunOptions options, size_t outputSize,
                           Prepare prepare, Check check) {
  Outcome outcome;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    ScratchDir dir;
    prepare(dir);
    options.cwd = dir.path();
    // Every third run is killed near the end of the output, where the file is written
    // out and renamed.
    const size_t near = std::min<size_t>(outputSize, rng() % 256);
    options.killAfterOutputBytes =
        static_cast<int64_t>(seed % 3 == 0 ? outputSize - near : rng() % (outputSize + 1));
    options.killDelayMicros = static_cast<int>(rng() % 3000);
    auto r = RunProgram(program, options);
    if (r.status == testing_support::kKilledStatus)
      ++outcome.killed;
    else
      ++outcome.completed;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", status " + std::to_string(r.status));
    check(dir, r.status);
  }
  return outcome;
}

TEST(KillSafety, TarnwickReplacingItsOwnInputLeavesOldOrNewWax) {
  const auto job = testing_support::MakeRebuildJob(8, 40);
  const std::string answers = RebuildAnswers(job, "SPRITE.WAX", "SPRITE.WAX");
  // The complete result, from an undisturbed run.
  ScratchDir reference;
  PutRebuildJob(reference.path(), job, "SPRITE.WAX");
  auto full = RunProgram("tarnwick", {.input = answers, .cwd = reference.path()});
  ASSERT_EQ(full.status, 0) << full.err;
  const Bytes rebuilt = ReadBytes(reference / "SPRITE.WAX");
  ASSERT_NE(rebuilt, job.wax);

  std::set<std::string> expected = {"SPRITE.WAX"};
  for (size_t i = 1; i <= job.fmes.size(); ++i) expected.insert("F" + std::to_string(i) + ".FME");
  int left = 0;
  Outcome o = KillAtRandomPoints(
      "tarnwick", {.input = answers}, full.out.size(),
      [&](const ScratchDir& dir) { PutRebuildJob(dir.path(), job, "SPRITE.WAX"); },
      [&](const ScratchDir& dir, int status) {
        Bytes now = ReadBytes(dir / "SPRITE.WAX");
        EXPECT_TRUE(now == job.wax || now == rebuilt) << "a part-way SPRITE.WAX";
        if (status == 0) {
          EXPECT_EQ(now, rebuilt);
        }
        left += LeftBehind(dir, expected, "SPRITE.WAX", rebuilt);
      });
  EXPECT_GE(o.killed, kSeeds / 4) << "the kills should land inside the run";
  EXPECT_LE(left, kMostLeftBehind);
}

TEST(KillSafety, TarnwickNeverLeavesAPartWayNewWax) {
  const auto job = testing_support::MakeRebuildJob(8, 40);
  const std::string answers = RebuildAnswers(job, "OLD.WAX", "NEW.WAX");
  ScratchDir reference;
  PutRebuildJob(reference.path(), job, "OLD.WAX");
  auto full = RunProgram("tarnwick", {.input = answers, .cwd = reference.path()});
  ASSERT_EQ(full.status, 0) << full.err;
  const Bytes rebuilt = ReadBytes(reference / "NEW.WAX");
  const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};

  std::set<std::string> expected = {"OLD.WAX", "NEW.WAX"};
  for (size_t i = 1; i <= job.fmes.size(); ++i) expected.insert("F" + std::to_string(i) + ".FME");
  int left = 0;
  Outcome o = KillAtRandomPoints(
      "tarnwick", {.input = answers}, full.out.size(),
      [&](const ScratchDir& dir) {
        PutRebuildJob(dir.path(), job, "OLD.WAX");
        WriteBytes(dir / "NEW.WAX", earlier);
      },
      [&](const ScratchDir& dir, int) {
        EXPECT_EQ(ReadBytes(dir / "OLD.WAX"), job.wax);
        Bytes now = ReadBytes(dir / "NEW.WAX");
        EXPECT_TRUE(now == earlier || now == rebuilt) << "a part-way NEW.WAX";
        left += LeftBehind(dir, expected, "NEW.WAX", rebuilt);
      });
  EXPECT_GE(o.killed, kSeeds / 4);
  EXPECT_LE(left, kMostLeftBehind);
}

TEST(KillSafety, GorvexLeavesOldOrCompleteLevel) {
  samples::WadWriter w;
  w.AddMap(samples::GridMap(70, 70));  // long enough a run for the kills to land inside it
  const Bytes wad = w.Bytes();
  ScratchDir reference;
  WriteBytes(reference / "grid.wad", wad);
  auto full = RunProgram("gorvex", {.args = {"grid.wad", "MAP01"}, .cwd = reference.path()});
  ASSERT_EQ(full.status, 0) << full.out;
  const Bytes level = ReadBytes(reference / "secbase.lev");
  const Bytes earlier = {'o', 'l', 'd', '\r', '\n'};

  int left = 0;
  Outcome o = KillAtRandomPoints(
      "gorvex", {.args = {"grid.wad", "MAP01"}}, full.out.size(),
      [&](const ScratchDir& dir) {
        WriteBytes(dir / "grid.wad", wad);
        WriteBytes(dir / "secbase.lev", earlier);
      },
      [&](const ScratchDir& dir, int status) {
        EXPECT_EQ(ReadBytes(dir / "grid.wad"), wad);
        Bytes now = ReadBytes(dir / "secbase.lev");
        EXPECT_TRUE(now == earlier || now == level) << "a part-way secbase.lev";
        if (status == 0) {
          EXPECT_EQ(now, level);
        }
        left += LeftBehind(dir, {"grid.wad", "secbase.lev"}, "secbase.lev", level);
      });
  EXPECT_GE(o.killed, kSeeds / 4);
  EXPECT_LE(left, kMostLeftBehind);
}

// gobpack's add of a replaced and an appended entry to an 8 MiB archive, with the
// archive before and after.
struct GobpackAdd {
  GobpackAdd() {
    samples::GobWriter gob;
    for (int i = 0; i < 32; ++i)
      gob.AddFile("E" + std::to_string(i) + ".DAT", testing_support::Pattern(256 << 10, i));
    old = gob.Bytes();  // eight copy buffers of data
  }
  void Prepare(const ScratchDir& dir) const {
    WriteBytes(dir / "A.GOB", old);
    WriteBytes(dir / "E7.DAT", replacement);
    WriteBytes(dir / "NEW.DAT", appended);
  }
  // The archive after an undisturbed run, and the shortest time of three such runs, so
  // that one slow run does not put the signals past the end.
  std::chrono::microseconds Reference() {
    ScratchDir reference;
    auto took = std::chrono::microseconds::max();
    for (int i = 0; i < 3; ++i) {
      Prepare(reference);
      RunOptions once = options;
      once.cwd = reference.path();
      const auto began = std::chrono::steady_clock::now();
      auto full = RunProgram("gobpack", once);
      took = std::min(took, std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - began));
      EXPECT_EQ(full.status, 0) << full.err;
      added = ReadBytes(reference / "A.GOB");
    }
    EXPECT_NE(added, old);
    return took;
  }
  // Runs once per seed, signalled after a random delay over the time of a whole run,
  // with named temporary files or unnamed ones. Returns how many runs the signal ended.
  int SignalAtRandomPoints(int signal, bool named) {
    options.withoutUnnamedFiles = named;
    const auto took = Reference();
    int ended = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      std::mt19937 rng(seed);
      ScratchDir dir;
      Prepare(dir);
      RunOptions run = options;
      run.cwd = dir.path();
      run.killAfterOutputBytes = 0;
      run.killDelayMicros = static_cast<int>(rng() % (took.count() * 11 / 10 + 1));
      run.killSignal = signal;
      auto r = RunProgram("gobpack", run);
      ended += r.status == 128 + signal;
      SCOPED_TRACE("seed " + std::to_string(seed) + ", status " + std::to_string(r.status));
      Bytes now = ReadBytes(dir / "A.GOB");
      EXPECT_TRUE(now == old || now == added) << "a part-way A.GOB";
      if (r.status == 0) {
        EXPECT_EQ(now, added);
      }
      // Named temporary files go with the program's every way out but a kill.
      const int left = LeftBehind(dir, {"A.GOB", "E7.DAT", "NEW.DAT"}, "A.GOB", added);
      if (named) {
        EXPECT_EQ(left, 0) << "a temporary file is left";
      }
      leftBehind += left;
    }
    return ended;
  }
  int leftBehind = 0;  // temporary files left by the runs so far

  Bytes old;
  const Bytes replacement = testing_support::Pattern(2 << 20, 100);
  const Bytes appended = testing_support::Pattern(1000, 101);
  Bytes added;
  RunOptions options = {.args = {"add", "A.GOB", "E7.DAT", "NEW.DAT"}};
};

// gobpack prints nothing while it rewrites an archive: the kills land at random delays
// over the time an undisturbed run takes.
TEST(KillSafety, GobpackAddLeavesOldOrCompleteArchive) {
  GobpackAdd add;
  EXPECT_GE(add.SignalAtRandomPoints(SIGKILL, false), kSeeds / 2)
      << "the kills should land inside the run";
  EXPECT_LE(add.leftBehind, kMostLeftBehind);
}

// An interrupt or a termination request ends the run as well, and its named temporary
// file goes with it.
TEST(KillSafety, GobpackAddInterruptedLeavesOldArchiveAndNoTemporaryFile) {
  GobpackAdd add;
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    EXPECT_GE(add.SignalAtRandomPoints(signal, true), kSeeds / 2);
  }
}

}  // namespace
