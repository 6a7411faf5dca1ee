// The promise of kestrum and tarnwick together: any WAX file that the frame walk can
// read, taken apart and put back with the FME files unchanged, comes back byte for
// byte; put back with edited FME files, it changes exactly where their cells land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "host/core/program_main.h"
#include "sprite/cell_span.h"
#include "sprite/frame_walk.h"
#include "sprite/wax_extract.h"
#include "sprite/wax_rebuild.h"
#include "support/run_program.h"
#include "support/scripted_dialogue.h"
#include "support/sprite_fixtures.h"
#include "tools/samples/wax_writer.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::ScriptedDialogue;
using testing_support::WriteBytes;

constexpr uint32_t kSeeds = 300;

std::vector<std::string> FmeNames(const ScratchDir& dir, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(dir / ("f" + std::to_string(i) + ".fme"));
  return names;
}

std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Runs kestrum in-process on the file; the FME files land under names. Returns the
// warnings about cells cut at the end of the file.
int Extract(const std::string& wax, const std::vector<std::string>& names, uint32_t seed) {
  ScriptedDialogue dialogue(Concat({wax}, names));
  sprite::Kestrum state;
  EXPECT_NO_THROW(sprite::RunKestrum(state, dialogue)) << seed;
  EXPECT_EQ(state.fmeCounter, static_cast<int>(names.size())) << seed;
  EXPECT_EQ(dialogue.AnswersLeft(), 0u) << seed;
  return static_cast<int>(std::count_if(dialogue.told.begin(), dialogue.told.end(), [](auto& m) {
    return m.find("past the end of the WAX file") != std::string::npos;
  }));
}

// Whether the last cell of the file counts its size from its header, so that 24 + size
// reaches past the end of the file.
bool EndsInAHeaderCountedCell(const std::vector<uint8_t>& wax) {
  for (const auto& visited : sprite::ListFrames(wax).frames) {
    auto span = sprite::CellSpanAt(wax, visited.frame.pCell);
    if (span.length < span.wanted) return true;
  }
  return false;
}

std::vector<uint8_t> Rebuild(const std::string& wax, const std::string& newWax,
                             const std::vector<std::string>& names, uint32_t seed) {
  ScriptedDialogue dialogue(Concat({wax, newWax}, names));
  sprite::Tarnwick state;
  EXPECT_NO_THROW(sprite::WAX_Trace(state, dialogue)) << seed;
  EXPECT_EQ(dialogue.AnswersLeft(), 0u) << seed;
  EXPECT_EQ(dialogue.keys, static_cast<int>(names.size())) << seed;
  return ReadBytes(newWax);
}

TEST(RoundTrip, UnchangedFmesGiveTheIdenticalFile) {
  int headerCounted = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    ScratchDir dir;
    auto wax = samples::GenerateWax(seed);
    WriteBytes(dir / "in.wax", wax.bytes);
    auto names = FmeNames(dir, wax.framesVisited);
    headerCounted += EndsInAHeaderCountedCell(wax.bytes);
    // Every cell is whole, also a last one whose size counts its header: no warning.
    EXPECT_EQ(Extract(dir / "in.wax", names, seed), 0) << seed;
    EXPECT_EQ(Rebuild(dir / "in.wax", dir / "out.wax", names, seed), wax.bytes) << seed;
  }
  // The files with a last cell whose size counts its header, copied up to the end, are
  // there.
  EXPECT_GT(headerCounted, 10);
}

TEST(RoundTrip, EditedFmesLandExactlyAtTheirCells) {
  for (uint32_t seed = 1; seed <= kSeeds; seed += 3) {
    ScratchDir dir;
    auto wax = samples::GenerateWax(seed);
    WriteBytes(dir / "in.wax", wax.bytes);
    auto names = FmeNames(dir, wax.framesVisited);
    Extract(dir / "in.wax", names, seed);
    // Every pixel byte changes; each FME's cell lands at its frame's pCell, and where
    // several frames share a cell the FME of the last one wins.
    auto frames = sprite::ListFrames(wax.bytes).frames;
    ASSERT_EQ(frames.size(), names.size());
    std::vector<uint8_t> expected = wax.bytes;
    for (size_t i = 0; i < names.size(); ++i) {
      auto fme = ReadBytes(names[i]);
      ASSERT_GE(fme.size(), 56u) << seed;
      for (size_t b = 56; b < fme.size(); ++b) fme[b] ^= static_cast<uint8_t>(0xa5 + i);
      WriteBytes(names[i], fme);
      std::memcpy(expected.data() + frames[i].frame.pCell, fme.data() + 32, fme.size() - 32);
    }
    EXPECT_EQ(Rebuild(dir / "in.wax", dir / "out.wax", names, seed), expected) << seed;
  }
}

// Damaged files: links and cell fields replaced by offsets into or past the file,
// negative numbers and other compressions. Whatever kestrum takes apart without an error
// tarnwick puts back identically; neither ever reads or writes outside a file (the
// sanitizer build checks that).
TEST(RoundTrip, DamagedFilesComeBackWheneverTheyCanBeTakenApart) {
  int whole = 0;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    auto wax = samples::GenerateWax(seed, 12);
    std::mt19937 rng(seed);
    auto pick = [&](int64_t lo, int64_t hi) {
      return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    int64_t size = static_cast<int64_t>(wax.bytes.size());
    for (int k = pick(1, 3); k > 0; --k) {
      int64_t at = 4 * pick(0, size / 4 - 1);
      int64_t values[] = {pick(0, size + 64), -pick(1, 100), 0x7fffffff, pick(0, 3),
                          size - pick(0, 30)};
      host::StoreU32(wax.bytes.data() + at, static_cast<uint32_t>(values[pick(0, 4)]));
    }
    auto frames = sprite::ListFrames(wax.bytes).frames;
    if (frames.size() > 200) continue;
    ScratchDir dir;
    WriteBytes(dir / "in.wax", wax.bytes);
    auto names = FmeNames(dir, static_cast<int>(frames.size()));
    ScriptedDialogue k(Concat({dir / "in.wax"}, names));
    sprite::Kestrum ks;
    try {
      sprite::RunKestrum(ks, k);
    } catch (const host::Stop&) {
      continue;
    }
    ++whole;
    ScriptedDialogue t(Concat({dir / "in.wax", dir / "out.wax"}, names));
    sprite::Tarnwick ts;
    ASSERT_NO_THROW(sprite::WAX_Trace(ts, t)) << seed;
    EXPECT_EQ(ReadBytes(dir / "out.wax"), wax.bytes) << seed;
  }
  EXPECT_GT(whole, 25);  // many damaged files stop kestrum, as they should
}

// A cell with no body size gets a number from both tools and an FME from neither, so
// the numbers after it still pair up.
TEST(RoundTrip, NumbersStayInStepPastACellWithoutABodySize) {
  ScratchDir dir;
  samples::WaxWriter w;
  int32_t odd = w.AddCellHeader({3, 3, 4, 9, 0, 0}, std::vector<uint8_t>(9, 1));
  int32_t raw = w.AddRawCell(2, 3, {1, 2, 3, 4, 5, 6});
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(raw);
  frames[1] = w.AddFrame(odd);
  frames[2] = w.AddFrame(raw);
  testing_support::AddSequenceAction(w, frames);
  WriteBytes(dir / "in.wax", w.Bytes());
  ScriptedDialogue k({dir / "in.wax", dir / "a.fme", dir / "c.fme"});
  sprite::Kestrum ks;
  ASSERT_NO_THROW(sprite::RunKestrum(ks, k));
  EXPECT_EQ(ks.fmeCounter, 3);
  // FME 3 is edited; it goes back over the cell of frame 3, after FME 1.
  auto c = ReadBytes(dir / "c.fme");
  c.back() = 99;
  WriteBytes(dir / "c.fme", c);
  ScriptedDialogue t({dir / "in.wax", dir / "out.wax", dir / "a.fme", dir / "c.fme"});
  sprite::Tarnwick ts;
  ASSERT_NO_THROW(sprite::WAX_Trace(ts, t));
  EXPECT_EQ(t.out.find("FME number 2"), std::string::npos);
  EXPECT_NE(t.out.find("FME number 3"), std::string::npos);
  ASSERT_EQ(t.told.size(), 1u);
  EXPECT_EQ(t.told[0].find("FME number 2: "), 0u);
  std::vector<uint8_t> expected = w.Bytes();
  expected[raw + 24 + 5] = 99;
  EXPECT_EQ(ReadBytes(dir / "out.wax"), expected);
}

// The programs themselves, in batch use, say and write what their routines do.
TEST(RoundTrip, ProgramsInBatchUse) {
  for (uint32_t seed : {3u, 17u, 40u}) {
    ScratchDir dir;
    auto wax = samples::GenerateWax(seed);
    WriteBytes(dir / "in.wax", wax.bytes);
    std::vector<std::string> names;
    std::string answers = "in.wax\n";
    for (int i = 1; i <= wax.framesVisited; ++i) {
      names.push_back("f" + std::to_string(i) + ".fme");
      answers += names.back() + "\n";
    }
    auto k = testing_support::RunProgram("kestrum", {.input = answers, .cwd = dir.path()});
    EXPECT_EQ(k.status, 0) << k.err;
    auto t = testing_support::RunProgram(
        "tarnwick", {.input = "in.wax out.wax " + answers.substr(7), .cwd = dir.path()});
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(ReadBytes(dir / "out.wax"), wax.bytes) << seed;

    // The same run in-process, names resolved in the same directory, prints the same.
    ScratchDir again;
    WriteBytes(again / "in.wax", wax.bytes);
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back(again / n);
    ScriptedDialogue kd(Concat({again / "in.wax"}, paths));
    sprite::Kestrum ks;
    sprite::RunKestrum(ks, kd);
    EXPECT_EQ(kd.out, k.out);
    EXPECT_EQ(kd.told.size(), static_cast<size_t>(std::count(k.err.begin(), k.err.end(), '\n')));
    ScriptedDialogue td(Concat({again / "in.wax", again / "out.wax"}, paths));
    sprite::Tarnwick ts;
    sprite::WAX_Trace(ts, td);
    EXPECT_EQ(td.out, t.out);
  }
}

}  // namespace
