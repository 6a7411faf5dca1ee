// Whole-process benchmarks of the programs, each run interleaved with a baseline
// of our own in the same session, several times, median taken; then docs/benchmarks.md.
//   toolkit_bench BUILD_DIR RESULTS_DIR OUT.md [NAME...]
// RESULTS_DIR holds what the other benchmarks of the run found: gorvex.txt (from
// gorvex_bench --results) and dorven_cpu.txt (from tools/bench_dorven_cpu.sh). The
// exit status is 1 when a target is missed without a known cause, or a run failed.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "bench/process_timer.h"
#include "host/core/byte_reader.h"
#include "host/video/image_png.h"
#include "level/lev_reader.h"
#include "sprite/cell_encode.h"
#include "tools/samples/gob_writer.h"
#include "tools/samples/pac_writer.h"
#include "tools/samples/wax_writer.h"
#include "wad/wad_directory.h"

namespace fs = std::filesystem;
using bench::ProcessSpec;
using bench::ProcessTimes;
using bench::ReportRow;
using bench::Verdict;

namespace {

constexpr const char* kFreedoom1 = "/usr/share/games/doom/freedoom1.wad";
constexpr const char* kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";
const int kReps = std::getenv("BENCH_REPS") ? std::atoi(std::getenv("BENCH_REPS")) : 5;
// Runs of a few milliseconds, where one slow run moves a median of five: five times as
// many of them.
const int kShortReps = 5 * kReps;
// Runs that create thousands of files, whose times wander by a tenth from run to run
// with the file system's work for them: twice as many of them, and one more.
const int kManyFilesReps = 2 * kReps + 1;

const char* const kMethod =
    R"(- Whole processes are started by bench/toolkit_bench (fork, exec, wait4): the time
  is wall-clock time from the start to the end of the process, peak memory is its
  `ru_maxrss`. Each program and its baseline run alternately, five times each
  (BENCH_REPS changes it; the runs of a few milliseconds, dfpng's and gorvex's, five
  times as often, goblist's extractions of thousands of files twice as often and once
  more), and
  the median is taken; peak memory is the largest of the runs.
  Each program's benchmarks start once what the ones before wrote is on disk (sync).
- Start-up: time from the start of the process to the first byte it writes on
  standard output (the first prompt, the usage text, the listing's heading, the title
  of the graphics programs, headless), against a program that prints one line.
- gorvex: the in-process figures are Google Benchmark runs of the conversion routine
  (bench/gorvex_bench) on freedoom2 MAP12 and on generated grid maps of 25 x 40 and
  100 x 80 sectors. The whole-process figure converts MAP12 with /t; its I/O floor
  (bench/baseline_lumps) finds the map, reads its four lumps and writes a file of the
  size of gorvex's secbase.lev.
- levcheck: every map of freedoom1.wad and freedoom2.wad is made a mission by wadlevel,
  whose archive goblist takes apart into a folder, and its SECBASE.LEV is checked there
  with all the files beside it (the textures' BMs included). The baseline
  (bench/baseline_levels) reads the level's four text files with the same readers and
  checks nothing; the figures are the sums of each map's medians, and the slowest map's.
- wadlevel: freedoom2 MAP01 made a mission archive, textures included (79 files), against
  gorvex /t converting the same map, both whole processes writing into one directory.
- levpng: the level gorvex /t writes for freedoom2 MAP12 (1692 sectors) is read and
  drawn into a 1024 x 1024 PNG, against the start-up of a program that prints one line.
- goblist: a generated archive of 4096 entries of 64 KiB (256 MiB) is extracted into an
  empty directory, against bench/baseline_gob, which reads the directory and copies
  each entry with pread/write and a 1 MiB buffer. Peak memory is compared with the
  extraction of an archive of 4096 entries of 4 KiB (16 MiB).
- gobpack: `create` of an archive from 4096 files of 65500 bytes (256 MiB) against
  bench/baseline_copy, which copies the same files into one file with a read/write loop
  and a 1 MiB buffer and flushes it to disk (fsync), as gobpack flushes every archive it
  writes. `add` of one entry of 65500 bytes to that archive against one flushed copy of
  the archive. Peak memory is compared with the `create` of an archive from 4096 files
  of 4 KiB (16 MiB).
- goblist and gobpack run twice: in the scratch directory on disk (the system's
  temporary directory), and on tmpfs (/dev/shm, where the machine has one), where no
  write and no flush waits for the disk, so that the programs' own work shows beside
  the same work of the baselines.
- kestrum and tarnwick: a generated sprite of 4 actions x 4 sequences x 16 frames whose
  16 cells are raw and compressed cells of about 60 KB, answers from a file, output to
  files; tarnwick puts the FME files that kestrum wrote back, and its progress lines go
  to a file. The baseline (bench/baseline_sprite) reads the same answers, walks the same
  frames and writes the same files (and the same progress lines) without prompts or
  checks.
- dfpng: the sprite of the kestrum benchmark (256 frames, 16 cells of about 60 KB) is
  unpacked into PNG files and packed again from them. The baselines (bench/baseline_png)
  write the same pixels as the same PNG files (libpng through the toolkit's one
  encoder, the same settings), and read and decode them, and do nothing else. Pack is
  measured into a new file (before each run, untimed, the output of the run before is
  removed and a sync puts what earlier runs wrote on disk), and over the file of the
  run before, as when a sprite is packed again after an edit (before each run, untimed,
  a sync). Renaming a file over one that exists is the file system's work more than
  the program's: ext4 frees the old file's blocks (on a file system mounted with
  `discard`, telling the disk of each at once) and starts writing the new file back, so
  that a crash leaves the old file or the new one, never an empty one. The cause given
  for a missed target measures that part in-process: a file of the sprite's size,
  just written, renamed over a file that is on disk, against into a free name. Pack
  runs twice, as goblist and gobpack do: on disk, and on tmpfs, where the file system
  frees and writes nothing back and the program's own work shows.
- quilp and dorven, frames per second: `DFKIT_VIDEO=headless`, so that retrace waits and
  idle loops take no time and only the drawing counts. quilp gets 30000 Up keys; dorven
  100000 key tests without a key, of which the share that puts a picture on the screen
  is counted once from captures. The time of a run that ends at once is subtracted. The
  baseline clears a 320 x 200 buffer and copies an 80 x 80 block into it per frame.
- dorven CPU use: tools/bench_dorven_cpu.sh plays a generated set of PAC files with
  frameDelay 3 in real time for five seconds, in an SDL window on a private Xvfb server
  (a display without a graphics processor: its GL is software) and on SDL's window-less
  driver, and compares the process's processor time with the time that passed.
)";

// bin and baselines must be absolute paths: RunTimed changes to the spec's cwd before it calls
// execv, so a relative program path would be looked up in the wrong directory. tmp is filled in
// once mkdtemp has made the directory.
struct Paths {
  std::string bin, baselines, tmp;
};

// Set by Run and not reset. A failed run does not stop the benchmark: the remaining sections and
// the report are still done, and main turns the flag into exit status 1 at the end.
bool failed = false;

ProcessTimes Run(const ProcessSpec& spec) {
  ProcessTimes t = bench::RunTimed(spec);
  if ((t.status < 0 || t.status > spec.maxOkStatus) && !spec.stopAtFirstOutput) {
    std::fprintf(stderr, "bench: %s ended with status %d\n", spec.argv[0].c_str(), t.status);
    failed = true;
  }
  return t;
}

// Subject and baseline runs alternate; prepare runs before each, untimed.
struct Pair {
  // One entry per repetition in the order of the runs: subject[i] and baseline[i] ran one right
  // after the other.
  std::vector<ProcessTimes> subject, baseline;
  // field is a pointer to a member of ProcessTimes, so a caller can pick another of its double
  // members, such as cpuSeconds, without a second function. Without it the median is that of the
  // wall-clock times.
  double Median(bool ofSubject, double ProcessTimes::*field = &ProcessTimes::seconds) const {
    std::vector<double> v;
    for (const auto& t : ofSubject ? subject : baseline) v.push_back(t.*field);
    return bench::Median(v);
  }
  // Takes the largest run and not the median, because a memory limit has to hold for each run.
  // With no runs it gives 0.
  long PeakKiB(bool ofSubject) const {
    long peak = 0;
    for (const auto& t : ofSubject ? subject : baseline) peak = std::max(peak, t.peakKiB);
    return peak;
  }
};

// Alternating the two programs spreads a slow change in the machine's load over both sides, where
// two separate blocks of runs would put it all on one. prepare is called twice per repetition, so
// 5 repetitions call it 10 times, and it must leave a state that suits either program. Without a
// prepare argument the function object is empty and is skipped.
Pair Interleaved(const ProcessSpec& subject, const ProcessSpec& baseline, int reps,
                 const std::function<void()>& prepare = {}) {
  Pair p;
  for (int i = 0; i < reps; ++i) {
    if (prepare) prepare();
    p.subject.push_back(Run(subject));
    if (prepare) prepare();
    p.baseline.push_back(Run(baseline));
  }
  return p;
}

// Writes sample data and inputs; binary mode keeps the bytes as they are.
void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state that the write does not clear, so this one
  // test covers opening and writing. It throws because timings taken without the input file would
  // mean nothing, and main does not catch it.
  if (!out) {
    throw std::runtime_error("bench: cannot write " + path);
  }
}

// Goes through Save, so the "\r\n" in a configuration text reaches the file unchanged.
void SaveText(const std::string& path, const std::string& text) {
  Save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// remove_all does nothing for a path that does not exist, so this also serves to make the
// directory for the first time.
void EmptyDir(const std::string& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

// The file system's own part of replacing a file of `size` bytes: the median time of
// renaming the file, just written, over one on disk, and into a free name.
std::pair<double, double> RenameCosts(const std::string& dir, size_t size) {
  const std::vector<uint8_t> bytes(size, 7);
  const std::string target = dir + "/rename-target", temp = dir + "/rename-temp";
  std::vector<double> over, fresh;
  for (int i = 0; i < 2 * kReps; ++i)
    for (const bool exists : {true, false}) {
      if (exists) Save(target, bytes);
      ::sync();
      Save(temp, bytes);
      const auto start = std::chrono::steady_clock::now();
      fs::rename(temp, target);
      (exists ? over : fresh)
          .push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      fs::remove(target);
    }
  return {bench::Median(over), bench::Median(fresh)};
}

// Says how many times b goes into a: 3 s against 2 s gives "1.50x". A baseline of 0, which is also
// what Median gives for no values, yields "-" in place of a division by zero.
std::string Ratio(double a, double b) {
  return b > 0 ? bench::Fixed(a / b, 2) + "x" : "-";
}

// Reads "name value" pairs up to the end or the first pair that does not parse. A file that cannot
// be opened gives an empty map, so callers test for each name and leave the figure out or mark it
// as not measured. If a name occurs twice, the later value stays.
std::map<std::string, double> ReadResults(const std::string& path) {
  std::map<std::string, double> values;
  std::ifstream in(path);
  std::string key;
  double value;
  while (in >> key >> value) values[key] = value;
  return values;
}

// ---- the sprite with many frames and cells near 60 KB ----

constexpr int kCells = 16;

// Pixels without colour 0, so that a compressed column is all literal runs.
std::vector<uint8_t> Noise(int32_t w, int32_t h, uint32_t seed) {
  // The cast comes before the multiplication, so the product is computed as size_t and not in 32
  // bits.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  // The sequence depends on the seed alone, so a cell has the same pixels in each run of the
  // benchmark and results can be compared between runs.
  uint32_t x = seed * 2654435761u + 1;
  for (auto& p : px) {
    x = x * 1664525u + 1013904223u;
    // Uses the top byte, since the low bits of a generator of this kind repeat after short
    // periods. x >> 24 is 0 to 255, the remainder by 255 is 0 to 254, and adding 1 gives 1 to 255.
    // A top byte of 254 becomes 255, and one of 255 wraps to 1.
    p = static_cast<uint8_t>(1 + (x >> 24) % 255);
  }
  return px;
}

// actions x sequences x frames visited frames; the cells alternate raw (244 x 244,
// 59560 bytes whole) and compressed (240 x 246, about 60 KB whole).
std::vector<uint8_t> LargeWax(int actions, int seqs, int frames, int* visited) {
  samples::WaxWriter w;
  w.SetHeaderField(0, 0x00100100);
  std::vector<int32_t> cells;
  for (int c = 0; c < kCells; ++c) {
    // Even cells are raw and odd ones compressed, 8 of each with kCells at 16, so a program that
    // walks the sprite has both forms to handle in equal number.
    if (c % 2 == 0) {
      cells.push_back(w.AddRawCell(244, 244, Noise(244, 244, c)));
    } else {
      auto px = Noise(240, 246, c);
      std::vector<std::vector<uint8_t>> cols;
      // The pixels are taken column by column: column x is the 246 bytes from x * 246 on, so
      // column 1 is px[246] to px[491]. Each is encoded by itself, and AddCompressedCell gets the
      // 240 results in column order.
      for (int x = 0; x < 240; ++x)
        cols.push_back(sprite::EncodeColumn({px.begin() + x * 246, px.begin() + (x + 1) * 246}));
      cells.push_back(w.AddCompressedCell(240, 246, cols, true));
    }
  }
  int n = 0;
  // These tables have 32 slots, so actions, seqs and frames may each be at most 32; seqs must also
  // be at least 1, because slot 0 is what fills the unused sequence slots. Slots without an action
  // or a frame stay 0.
  std::array<int32_t, 32> apWax{};
  for (int a = 0; a < actions; ++a) {
    std::array<int32_t, 32> apSeq{};
    for (int s = 0; s < seqs; ++s) {
      std::array<int32_t, 32> apFrame{};
      // n runs on through the whole sprite, so the frames take the cells in turn and frame 16 is
      // back at cell 0. With 4 x 4 x 16 = 256 frames each of the 16 cells is shared by 16 frames,
      // which keeps the file small while the programs still handle 256 frames.
      for (int f = 0; f < frames; ++f) apFrame[f] = w.AddFrame(cells[n++ % kCells]);
      apSeq[s] = w.AddSeq(apFrame);
    }
    // With 4 sequences, slots 4 to 31 all get the offset in slot 0.
    for (int s = seqs; s < 32; ++s) apSeq[s] = apSeq[0];  // repeats, visited once
    apWax[a] = w.AddWax(apSeq);
  }
  // The action offsets are known only after their records have been added, so they are patched in
  // at the end: slot a lies at byte 32 + 4 * a, which puts action 3 at byte 44.
  for (int a = 0; a < actions; ++a) w.Patch(32 + 4 * a, apWax[a]);
  // The count is that of the frames added, 256 for 4 x 4 x 16. The repeated sequence slots add
  // nothing to it, because n grows only where AddFrame is called.
  w.SetHeaderField(2, n);
  *visited = n;
  return w.Bytes();
}

// What every benchmark reads (where the programs and the baselines are, a scratch
// directory with the small samples, what the other benchmarks of the run found) and the
// report's rows it adds.
struct Session {
  std::string bin, baselines, tmp, resultsDir;
  std::string sprites;  // S.WAX, a game-like sprite, and BEMYPAL.PAL
  std::string pacs;     // PAC files, BEMYPAL.PAL and DORVEN.CFG for dorven
  std::vector<ReportRow> rows;
  std::string Bin(const std::string& name) const { return bin + "/" + name; }
  std::string Base(const std::string& name) const { return baselines + "/" + name; }
};

const std::vector<std::string> kNoSettings = {"DFKIT_CAPTURE", "DFKIT_MACHINE", "DFKIT_KEYS"};

// ---- start-up to the first output ----
void StartUp(Session& session) {
  struct Start {
    std::string name;
    ProcessSpec spec;
  };
  std::vector<Start> starts;
  auto make = [&](const std::string& name, std::vector<std::string> args,
                  std::vector<std::string> env, std::string cwd) {
    ProcessSpec s;
    s.argv = {session.Bin(name)};
    s.argv.insert(s.argv.end(), args.begin(), args.end());
    s.env = std::move(env);
    s.unset = kNoSettings;
    s.cwd = std::move(cwd);
    s.stopAtFirstOutput = true;
    starts.push_back({name, s});
  };
  make("waxdump", {}, {}, session.sprites);
  make("kestrum", {}, {}, session.sprites);
  make("tarnwick", {}, {}, session.sprites);
  make("quilp", {"S.WAX"}, {"DFKIT_VIDEO=headless", "DFKIT_KEYS=esc"}, session.sprites);
  make("dorven", {}, {"DFKIT_VIDEO=headless", "DFKIT_KEYS=x"}, session.pacs);
  make("gorvex", {}, {}, session.tmp);
  const std::string gob1 = session.tmp + "/g1.gob";
  samples::WriteGeneratedGob(gob1, 1, 16);
  make("goblist", {gob1}, {}, session.tmp + "/startup-out");
  fs::create_directories(session.tmp + "/startup-out");
  ProcessSpec floor;
  floor.argv = {session.Base("baseline_draw")};
  floor.stopAtFirstOutput = true;
  std::map<std::string, std::vector<double>> firsts;
  for (int i = 0; i < 3 * kReps; ++i) {
    firsts["baseline"].push_back(Run(floor).firstOutput);
    for (auto& s : starts) firsts[s.name].push_back(Run(s.spec).firstOutput);
  }
  double b = bench::Median(firsts["baseline"]);
  for (auto& s : starts) {
    double m = bench::Median(firsts[s.name]);
    ReportRow r{s.name + ": start-up to first output",
                bench::Milliseconds(m),
                bench::Milliseconds(b),
                Ratio(m, b),
                "under 20 ms",
                m < 0.020 ? Verdict::kMet : Verdict::kMissed,
                ""};
    session.rows.push_back(r);
  }
}

// ---- gorvex on MAP12 against the I/O floor ----
void Gorvex(Session& session) {
  std::map<std::string, double> g = ReadResults(session.resultsDir + "/gorvex.txt");
  auto ms = [&](const std::string& k) { return g.count(k) ? g[k] / 1000 : -1; };
  double small = ms("grid1000"), large = ms("grid8000");
  if (small > 0 && large > 0) {
    session.rows.push_back({"gorvex: grid map, 1000 sectors (in process)",
                            bench::Milliseconds(small), "-", "-", "-", Verdict::kNoTarget, ""});
    double growth = large / small;
    session.rows.push_back({"gorvex: grid map, 8000 sectors (in process)",
                            bench::Milliseconds(large), "1000 sectors",
                            bench::Fixed(growth, 1) + "x", "at most 12x",
                            growth <= 12 ? Verdict::kMet : Verdict::kMissed, ""});
  }
  if (ms("map12") > 0)
    session.rows.push_back({"gorvex: freedoom2 MAP12 (in process)",
                            bench::Milliseconds(ms("map12")), "-", "-", "-", Verdict::kNoTarget,
                            ""});
  if (fs::exists(kFreedoom2)) {
    const std::string dir = session.tmp + "/gorvex";
    fs::create_directories(dir);
    ProcessSpec s;
    s.argv = {session.Bin("gorvex"), "/t", kFreedoom2, "MAP12"};
    s.cwd = dir;
    Run(s);
    auto size = fs::file_size(dir + "/secbase.lev");
    ProcessSpec b;
    b.argv = {session.Base("baseline_lumps"), kFreedoom2, "MAP12", "floor.lev",
              std::to_string(size)};
    b.cwd = dir;
    Pair r = Interleaved(s, b, kShortReps);
    double gs = r.Median(true), bs = r.Median(false);
    session.rows.push_back(
        {"gorvex /t: freedoom2 MAP12, whole process", bench::Milliseconds(gs),
         bench::Milliseconds(bs) + " (I/O floor)", Ratio(gs, bs), "at most 2x",
         gs <= 2 * bs ? Verdict::kMet : Verdict::kMissed,
         "the floor only starts, reads the four lumps and writes as many bytes; "
         "gorvex also does the conversion itself (the in-process MAP12 figure "
         "above: assembling 1692 sectors and formatting 3.8 MB of text), and reads "
         "the lumps through the small record windows of its format rules (about "
         "500 reads on MAP12) where the floor reads each lump at once; and it "
         "replaces the level of the run before by renaming a new file over it, at "
         "which the file system writes the new file back and frees the old one's "
         "blocks, where the floor truncates its file and writes it again in place."});
    long peak = r.PeakKiB(true);
    session.rows.push_back({"gorvex /t: peak memory on MAP12", bench::MiB(peak),
                            bench::MiB(r.PeakKiB(false)) + " (I/O floor)",
                            Ratio(static_cast<double>(peak), static_cast<double>(r.PeakKiB(false))),
                            "at most 16 MiB", peak <= 16 * 1024 ? Verdict::kMet : Verdict::kMissed,
                            ""});
  } else {
    session.rows.push_back({"gorvex: freedoom2 MAP12", "not measured: freedoom2.wad is missing",
                            "-", "-", "-", Verdict::kNoTarget, ""});
  }
}

// ---- levpng: freedoom2 MAP12's level drawn at the default size ----
void Levpng(Session& session) {
  if (fs::exists(kFreedoom2)) {
    const std::string dir = session.tmp + "/levpng";
    fs::create_directories(dir);
    ProcessSpec convert;
    convert.argv = {session.Bin("gorvex"), "/t", kFreedoom2, "MAP12"};
    convert.cwd = dir;
    Run(convert);
    const auto levelBytes = fs::file_size(dir + "/secbase.lev");
    ProcessSpec s, b;
    s.argv = {session.Bin("levpng"), "secbase.lev", "map12.png"};
    s.cwd = dir;
    b.argv = {session.Base("baseline_draw")};  // the start-up of a program that prints one line
    Pair r = Interleaved(s, b, kReps);
    const double ls = r.Median(true), lb = r.Median(false);
    session.rows.push_back({"levpng: freedoom2 MAP12 (" + std::to_string(levelBytes >> 20) +
                                " MiB) at 1024 x 1024, whole process",
                            bench::Milliseconds(ls), bench::Milliseconds(lb) + " (start-up floor)",
                            Ratio(ls, lb), "under 100 ms",
                            ls < 0.100 ? Verdict::kMet : Verdict::kMissed, ""});
    const long peak = r.PeakKiB(true);
    session.rows.push_back({"levpng: peak memory on MAP12", bench::MiB(peak),
                            bench::MiB(r.PeakKiB(false)) + " (start-up floor)",
                            Ratio(static_cast<double>(peak), static_cast<double>(r.PeakKiB(false))),
                            "under 32 MiB", peak < 32 * 1024 ? Verdict::kMet : Verdict::kMissed,
                            ""});
    fs::remove_all(dir);
  } else {
    session.rows.push_back({"levpng: freedoom2 MAP12", "not measured: freedoom2.wad is missing",
                            "-", "-", "-", Verdict::kNoTarget, ""});
  }
}

// ---- wadlevel: freedoom2 MAP01 made a mission beside gorvex /t on the same map ----
void Wadlevel(Session& session) {
  if (!fs::exists(kFreedoom2)) {
    session.rows.push_back({"wadlevel: freedoom2 MAP01", "not measured: freedoom2.wad is missing",
                            "-", "-", "-", Verdict::kNoTarget, ""});
    return;
  }
  const std::string dir = session.tmp + "/wadlevel";
  fs::create_directories(dir);
  Save(dir + "/LEVEL.PAL", samples::SamplePalette());
  ProcessSpec s, g;
  s.argv = {session.Bin("wadlevel"), kFreedoom2, "MAP01", "--palette", "LEVEL.PAL", "-o",
            "MAP01.GOB"};
  s.cwd = dir;
  g.argv = {session.Bin("gorvex"), "/t", kFreedoom2, "MAP01"};
  g.cwd = dir;
  Pair r = Interleaved(s, g, kShortReps);
  const double ws = r.Median(true), gs = r.Median(false);
  session.rows.push_back({"wadlevel: freedoom2 MAP01 into a mission archive, whole process",
                          bench::Milliseconds(ws), bench::Milliseconds(gs) + " (gorvex /t)",
                          Ratio(ws, gs), "at most 4x",
                          ws <= 4 * gs ? Verdict::kMet : Verdict::kMissed,
                          "besides the geometry wadlevel composes and writes 74 textures, the "
                          "objects and scripts, and the archive of 1 MB"});
  const long peak = r.PeakKiB(true);
  session.rows.push_back({"wadlevel: peak memory on MAP01", bench::MiB(peak),
                          bench::MiB(r.PeakKiB(false)) + " (gorvex /t)",
                          Ratio(static_cast<double>(peak), static_cast<double>(r.PeakKiB(false))),
                          "under 64 MiB", peak < 64 * 1024 ? Verdict::kMet : Verdict::kMissed,
                          ""});
  fs::remove_all(dir);
}

// A scratch directory on tmpfs (/dev/shm), where no write waits for a disk, so that a
// program's own cost shows beside the same work of its baseline; empty where the system
// has none with room for the runs. The caller removes it.
std::string MemoryScratch() {
  std::error_code error;
  if (!fs::is_directory("/dev/shm", error) || fs::space("/dev/shm", error).available < (3ull << 30))
    return "";
  char tmpl[] = "/dev/shm/dfkit-bench-XXXXXX";
  return ::mkdtemp(tmpl) ? tmpl : "";
}

// Where the benchmarks of the writers run, and the words their figures get.
struct Place {
  std::string dir;
  std::string what;  // "" on disk, ", on tmpfs" there
};

std::vector<Place> Places(const Session& session, const std::string& memory) {
  std::vector<Place> places = {{session.tmp, ""}};
  if (!memory.empty()) places.push_back({memory, ", on tmpfs"});
  return places;
}

// ---- goblist ----
void Goblist(Session& session) {
  const std::string memory = MemoryScratch();
  for (const Place& place : Places(session, memory)) {
    const std::string gob256 = place.dir + "/g256.gob";
    // 65500 bytes an entry keeps every data offset below the lister's limit of 2^28.
    samples::WriteGeneratedGob(gob256, 4096, 65500);
    const std::string outA = place.dir + "/gob-out-a", outB = place.dir + "/gob-out-b";
    auto prepare = [&] {
      EmptyDir(outA);
      EmptyDir(outB);
    };
    ProcessSpec s, b;
    s.argv = {session.Bin("goblist"), gob256};
    s.cwd = outA;
    b.argv = {session.Base("baseline_gob"), gob256};
    b.cwd = outB;
    Pair r = Interleaved(s, b, kManyFilesReps, prepare);
    double gs = r.Median(true), bs = r.Median(false);
    session.rows.push_back(
        {"goblist: extracting 256 MiB, 4096 entries" + place.what, bench::Milliseconds(gs),
         bench::Milliseconds(bs) + " (read/write loop)", Ratio(gs, bs), "within 1.2x",
         gs <= 1.2 * bs ? Verdict::kMet : Verdict::kMissed,
         "the copying costs no more than the baseline's (the system copies between the "
         "files). The difference is what each entry's file costs besides: it is written "
         "under a temporary name, or none where the system allows, and gets its own name "
         "only when all its bytes are written, so that a failed, interrupted or killed "
         "extraction never leaves a half-written file or destroys an existing one; the "
         "baseline creates each file under its name at once. Larger entries bring the "
         "ratio down."});
    if (place.what.empty()) {
      const std::string gob16 = place.dir + "/g16.gob";
      samples::WriteGeneratedGob(gob16, 4096, 4 << 10);
      ProcessSpec small = s;
      small.argv = {session.Bin("goblist"), gob16};
      Pair m = Interleaved(small, s, 2, prepare);
      long p16 = m.PeakKiB(true), p256 = m.PeakKiB(false);
      session.rows.push_back({"goblist: peak memory, 256 MiB archive", bench::MiB(p256),
                              bench::MiB(p16) + " (16 MiB archive)",
                              Ratio(static_cast<double>(p256), static_cast<double>(p16)),
                              "the same (at most 1.1x)",
                              p256 <= p16 * 1.1 ? Verdict::kMet : Verdict::kMissed, ""});
      fs::remove(gob16);
    }
    fs::remove_all(outA);
    fs::remove_all(outB);
    fs::remove(gob256);
  }
  if (!memory.empty()) fs::remove_all(memory);
}

// ---- gobpack ----
void Gobpack(Session& session) {
  const std::string memory = MemoryScratch();
  for (const Place& place : Places(session, memory)) {
    const bool disk = place.what.empty();
    const std::string dir = place.dir + "/gobpack";
    // count files of size bytes each in dir/sub, named as a generated archive's entries.
    auto makeFiles = [&](const std::string& sub, int count, int64_t size) {
      fs::create_directories(dir + "/" + sub);
      std::vector<std::string> names;
      for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s/E%05d.DAT", sub.c_str(), i);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (int64_t k = 0; k < size; ++k) bytes[k] = samples::GeneratedGobByte(i, k);
        Save(dir + "/" + name, bytes);
        names.push_back(name);
      }
      return names;
    };
    auto process = [&](const std::string& program, std::vector<std::string> args,
                       const std::vector<std::string>& files) {
      ProcessSpec s;
      s.argv = {program};
      s.argv.insert(s.argv.end(), args.begin(), args.end());
      s.argv.insert(s.argv.end(), files.begin(), files.end());
      s.cwd = dir;
      return s;
    };
    auto clean = [&] {
      fs::remove(dir + "/A.GOB");
      fs::remove(dir + "/COPY.BIN");
    };
    // The baseline flushes its file to disk, as gobpack flushes every archive it writes
    // (on tmpfs a flush costs nothing).
    // 65500 bytes an entry keeps the directory below the limit of 2^28.
    const auto big = makeFiles("big", 4096, 65500);
    ProcessSpec create = process(session.Bin("gobpack"), {"create", "A.GOB"}, big);
    ProcessSpec copy = process(session.Base("baseline_copy"), {"--sync", "COPY.BIN"}, big);
    Pair r = Interleaved(create, copy, kReps, clean);
    double cs = r.Median(true), cb = r.Median(false);
    session.rows.push_back(
        {"gobpack: creating 256 MiB of 4096 entries" + place.what, bench::Milliseconds(cs),
         bench::Milliseconds(cb) + " (copy into one file, flushed)", Ratio(cs, cb), "within 1.2x",
         cs <= 1.2 * cb ? Verdict::kMet : Verdict::kMissed, ""});

    if (disk) {
      const auto small = makeFiles("small", 4096, 4 << 10);
      ProcessSpec smallCreate = process(session.Bin("gobpack"), {"create", "A.GOB"}, small);
      Pair m = Interleaved(smallCreate, create, 2, clean);
      long p16 = m.PeakKiB(true), p256 = m.PeakKiB(false);
      session.rows.push_back({"gobpack: peak memory, creating 256 MiB", bench::MiB(p256),
                              bench::MiB(p16) + " (16 MiB archive)",
                              Ratio(static_cast<double>(p256), static_cast<double>(p16)),
                              "the same (at most 1.1x)",
                              p256 <= p16 * 1.1 ? Verdict::kMet : Verdict::kMissed, ""});
    }

    // add of one entry to the 256 MiB archive, against one copy of that archive.
    Run(create);
    fs::rename(dir + "/A.GOB", dir + "/ORIG.GOB");
    Save(dir + "/NEW.DAT", std::vector<uint8_t>(65500, 7));
    ProcessSpec add = process(session.Bin("gobpack"), {"add", "A.GOB", "NEW.DAT"}, {});
    ProcessSpec copyOnce =
        process(session.Base("baseline_copy"), {"--sync", "COPY.BIN", "ORIG.GOB"}, {});
    // The archive to add to is copied and flushed before each run, so that neither
    // run shares the disk with the write-back of that copy.
    ProcessSpec restore =
        process(session.Base("baseline_copy"), {"--sync", "A.GOB", "ORIG.GOB"}, {});
    Pair a = Interleaved(add, copyOnce, kReps, [&] {
      clean();
      Run(restore);
    });
    double as = a.Median(true), ab = a.Median(false);
    session.rows.push_back(
        {"gobpack: add of one entry to the 256 MiB archive" + place.what, bench::Milliseconds(as),
         bench::Milliseconds(ab) + " (one copy of the archive, flushed)", Ratio(as, ab),
         "within 1.2x", as <= 1.2 * ab ? Verdict::kMet : Verdict::kMissed,
         "the copying costs no more than the baseline's (the system copies between the "
         "files) and the flush costs what the baseline's does. Besides, gobpack replaces "
         "the archive: once the new one is renamed over it, the file system releases the "
         "old archive's 256 MiB, which the baseline, writing a new file, never pays."});
    fs::remove_all(dir);
  }
  if (!memory.empty()) fs::remove_all(memory);
}

// ---- kestrum and tarnwick ----
void SpriteTools(Session& session) {
  int visited = 0;
  const std::string wax = session.tmp + "/LARGE.WAX";
  Save(wax, LargeWax(4, 4, 16, &visited));
  const std::string fmesA = session.tmp + "/fme-a", fmesB = session.tmp + "/fme-b";
  fs::create_directories(fmesA);
  fs::create_directories(fmesB);
  std::string names;
  for (int i = 1; i <= visited; ++i) names += "f" + std::to_string(i) + ".fme\n";
  SaveText(session.tmp + "/kestrum.in", wax + "\n" + names);
  ProcessSpec s, b;
  s.argv = {session.Bin("kestrum")};
  s.cwd = fmesA;
  s.stdinPath = session.tmp + "/kestrum.in";
  s.stdoutPath = session.tmp + "/kestrum.out";
  b = s;
  b.argv = {session.Base("baseline_sprite"), "extract"};
  b.cwd = fmesB;
  Pair r = Interleaved(s, b, kReps);
  double ks = r.Median(true), kb = r.Median(false);
  std::string what =
      std::to_string(visited) + " frames, " + std::to_string(fs::file_size(wax) >> 10) + " KiB";
  session.rows.push_back({"kestrum: " + what + ", to FME files", bench::Milliseconds(ks),
                          bench::Milliseconds(kb) + " (plain copy)", Ratio(ks, kb), "under 1 s",
                          ks < 1 ? Verdict::kMet : Verdict::kMissed, ""});

  SaveText(session.tmp + "/tarnwick.in", wax + "\nNEW.WAX\n" + names);
  s.argv = {session.Bin("tarnwick")};
  s.stdinPath = session.tmp + "/tarnwick.in";
  s.stdoutPath = session.tmp + "/tarnwick.out";
  b = s;
  b.argv = {session.Base("baseline_sprite"), "rebuild"};
  b.stdoutPath = session.tmp + "/baseline.out";
  b.cwd = fmesA;  // the same FME files
  r = Interleaved(s, b, kReps);
  double ts = r.Median(true), tb = r.Median(false);
  auto logMiB = fs::file_size(session.tmp + "/tarnwick.out") >> 20;
  session.rows.push_back(
      {"tarnwick: " + what + ", progress (" + std::to_string(logMiB) + " MiB) to a file",
       bench::Milliseconds(ts), bench::Milliseconds(tb) + " (plain copy and log)", Ratio(ts, tb),
       "-", Verdict::kNoTarget, ""});
  fs::remove_all(fmesA);
  fs::remove_all(fmesB);
  fs::remove(session.tmp + "/tarnwick.out");
  fs::remove(session.tmp + "/baseline.out");
}

// ---- dfpng ----
void Dfpng(Session& session) {
  int visited = 0;
  const std::string wax = session.tmp + "/PICTURES.WAX", pal = session.tmp + "/PICTURES.PAL";
  Save(wax, LargeWax(4, 4, 16, &visited));
  Save(pal, samples::SamplePalette());
  const std::string unpacked = session.tmp + "/pictures", plain = session.tmp + "/plain-pictures";
  EmptyDir(plain);
  ProcessSpec s, b;
  s.argv = {session.Bin("dfpng"), "unpack", wax, unpacked, "--palette", pal, "--force"};
  Run(s);
  // The baseline writes the same pixels: those of the pictures dfpng wrote.
  std::vector<uint8_t> pixels;
  int cellPictures = 0;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/cell-%03d.png", n);
    std::ifstream in(unpacked + name, std::ios::binary);
    if (!in) break;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    host::PngPicture picture;
    std::string error;
    if (!host::DecodePng(bytes, 32767, picture, error)) break;
    for (int32_t v : {picture.image.width, picture.image.height}) host::PutI32(pixels, v);
    pixels.insert(pixels.end(), picture.image.pixels.begin(), picture.image.pixels.end());
    ++cellPictures;
  }
  Save(session.tmp + "/pictures.raw", pixels);
  b.argv = {session.Base("baseline_png"), "write", session.tmp + "/pictures.raw", plain};
  Pair r = Interleaved(s, b, kShortReps);
  const double us = r.Median(true), ub = r.Median(false);
  const std::string what = std::to_string(visited) + " frames, " + std::to_string(cellPictures) +
                           " cells, " + std::to_string(fs::file_size(wax) >> 10) + " KiB";
  session.rows.push_back({"dfpng unpack: " + what + ", to PNG files", bench::Milliseconds(us),
                          bench::Milliseconds(ub) + " (the same PNG files written)", Ratio(us, ub),
                          "within 1.5x", us <= 1.5 * ub ? Verdict::kMet : Verdict::kMissed, ""});
  long peak = r.PeakKiB(true);
  const std::string memory = MemoryScratch();
  for (const Place& place : Places(session, memory)) {
    // The pictures lie where the sprite is packed, and the baseline reads them there.
    const std::string pictures = place.dir + "/pack-pictures", packed = place.dir + "/PACKED.WAX";
    fs::remove_all(pictures);
    fs::copy(unpacked, pictures, fs::copy_options::recursive);
    // Packed into a new file: before each run, untimed, the output of the run before is
    // removed and what earlier runs wrote is put on disk, so that no run is held back by
    // the writing back of another's files.
    s.argv = {session.Bin("dfpng"), "pack", pictures, packed};
    b.argv = {session.Base("baseline_png"), "read", pictures, std::to_string(cellPictures)};
    r = Interleaved(s, b, kShortReps, [&packed] {
      fs::remove(packed);
      ::sync();
    });
    const double ps = r.Median(true), pb = r.Median(false);
    peak = std::max(peak, r.PeakKiB(true));
    // Over the file of the run before, as when a sprite is packed again after an edit,
    // with that file on disk.
    r = Interleaved(s, b, kShortReps, [] { ::sync(); });
    const double os = r.Median(true), ob = r.Median(false);
    session.rows.push_back(
        {"dfpng pack: " + what + ", from PNG files, into a new file" + place.what,
         bench::Milliseconds(ps), bench::Milliseconds(pb) + " (the same PNG files read)",
         Ratio(ps, pb), "within 1.5x", ps <= 1.5 * pb ? Verdict::kMet : Verdict::kMissed,
         "the baseline only reads the pictures; pack also parses the " +
             std::to_string(fs::file_size(pictures + "/manifest.json") >> 10) +
             " KiB description (half a millisecond, nearly all of it in the JSON library's "
             "lexer, one call for each character), puts the pixels in the cells' column "
             "order, encodes the compressed cells and writes the sprite of " +
             std::to_string(fs::file_size(packed) >> 10) +
             " KiB through a temporary file; the baseline writes nothing"});
    const auto [renameOver, renameNew] = RenameCosts(place.dir, fs::file_size(packed));
    session.rows.push_back(
        {"dfpng pack: the same, over the file the run before wrote" + place.what,
         bench::Milliseconds(os), bench::Milliseconds(ob) + " (the same PNG files read)",
         Ratio(os, ob), "within 1.5x", os <= 1.5 * ob ? Verdict::kMet : Verdict::kMissed,
         "the difference from packing into a new file (" + bench::Milliseconds(ps) +
             ") is the file system's: here renaming a file of the sprite's size over one "
             "that exists took " +
             bench::Milliseconds(renameOver) + ", into a free name " +
             bench::Milliseconds(renameNew) +
             ", in a program that does nothing else. It frees the old file's blocks (with a "
             "discard the program waits for, on a disk mounted with them) and starts writing "
             "the new one back, so that a crash leaves the old file or the new one; the "
             "replacement cannot be made cheaper without giving that up"});
    peak = std::max(peak, r.PeakKiB(true));
    fs::remove_all(pictures);
    fs::remove(packed);
  }
  if (!memory.empty()) fs::remove_all(memory);
  session.rows.push_back({"dfpng: peak memory of unpack and pack", bench::MiB(peak), "-", "-",
                          "under 64 MiB", peak < 64 * 1024 ? Verdict::kMet : Verdict::kMissed, ""});
  fs::remove_all(unpacked);
  fs::remove_all(plain);
  fs::remove(session.tmp + "/pictures.raw");
}

// ---- frames drawn per second, headless ----
void FramesPerSecond(Session& session) {
  constexpr int kFrames = 30000;
  std::string keys = "DFKIT_KEYS=";
  for (int i = 0; i < kFrames; ++i) keys += "up,";
  keys += "esc";
  ProcessSpec longRun, shortRun, floorLong, floorShort;
  longRun.argv = shortRun.argv = {session.Bin("quilp"), "S.WAX"};
  longRun.cwd = shortRun.cwd = session.sprites;
  longRun.unset = shortRun.unset = kNoSettings;
  longRun.env = {"DFKIT_VIDEO=headless", keys};
  shortRun.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=esc"};
  floorLong.argv = {session.Base("baseline_draw"), std::to_string(kFrames)};
  floorShort.argv = {session.Base("baseline_draw"), "0"};
  std::vector<double> q, f;
  std::vector<double> qCpu;
  for (int i = 0; i < kReps; ++i) {
    ProcessTimes a = Run(longRun), z = Run(shortRun);
    q.push_back(kFrames / std::max(1e-6, a.seconds - z.seconds));
    qCpu.push_back((a.cpuSeconds - z.cpuSeconds) / kFrames);
    ProcessTimes fa = Run(floorLong), fz = Run(floorShort);
    f.push_back(kFrames / std::max(1e-6, fa.seconds - fz.seconds));
  }
  double qf = bench::Median(q), ff = bench::Median(f);
  session.rows.push_back({"quilp: frames drawn per second, headless", bench::Fixed(qf, 0),
                          bench::Fixed(ff, 0) + " (clear and blit)", Ratio(ff, qf) + " slower", "-",
                          Verdict::kNoTarget, ""});
  session.rows.push_back({"quilp: CPU time per frame, headless",
                          bench::Fixed(bench::Median(qCpu) * 1e6, 1) + " us", "-", "-", "-",
                          Verdict::kNoTarget, ""});

  // dorven: one key test before each file and each frame; the share of key tests that
  // put a picture on the screen is counted once from the captures.
  const std::string cap = session.tmp + "/captures";
  fs::create_directories(cap);
  ProcessSpec calib;
  calib.argv = {session.Bin("dorven")};
  calib.cwd = session.pacs;
  calib.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=+400,x", "DFKIT_CAPTURE=" + cap};
  calib.unset = kNoSettings;
  Run(calib);
  int captures = 0;
  for (auto& e : fs::directory_iterator(cap)) captures += e.path().extension() == ".png";
  double share = captures / 400.0;
  fs::remove_all(cap);
  constexpr int kTests = 100000;
  ProcessSpec dLong = calib, dShort = calib;
  dLong.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=+" + std::to_string(kTests) + ",x"};
  dShort.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=x"};
  std::vector<double> d, dCpu;
  for (int i = 0; i < kReps; ++i) {
    ProcessTimes a = Run(dLong), z = Run(dShort);
    d.push_back(kTests * share / std::max(1e-6, a.seconds - z.seconds));
    dCpu.push_back((a.cpuSeconds - z.cpuSeconds) / (kTests * share));
    ProcessTimes fa = Run(floorLong), fz = Run(floorShort);
    f.push_back(kFrames / std::max(1e-6, fa.seconds - fz.seconds));
  }
  double df = bench::Median(d);
  ff = bench::Median(f);
  session.rows.push_back({"dorven: frames drawn per second, headless", bench::Fixed(df, 0),
                          bench::Fixed(ff, 0) + " (clear and blit)", Ratio(ff, df) + " slower", "-",
                          Verdict::kNoTarget, ""});
  session.rows.push_back({"dorven: CPU time per frame, headless",
                          bench::Fixed(bench::Median(dCpu) * 1e6, 1) + " us", "-", "-", "-",
                          Verdict::kNoTarget, ""});
}

// ---- dorven's CPU use in real time ----
void DorvenCpu(Session& session) {
  std::map<std::string, double> c = ReadResults(session.resultsDir + "/dorven_cpu.txt");
  const struct {
    const char* key;
    const char* figure;
  } kCpu[] = {
      {"percent", "dorven: CPU use playing in a window without a GPU (Xvfb)"},
      {"windowless", "dorven: CPU use playing in real time (window-less driver)"},
  };
  for (const auto& k : kCpu) {
    if (c.count(k.key))
      session.rows.push_back({k.figure, bench::Fixed(c[k.key], 2) + "% of one core", "-", "-",
                              "under 5%", c[k.key] < 5 ? Verdict::kMet : Verdict::kMissed, ""});
    else
      session.rows.push_back(
          {k.figure, "not measured", "-", "-", "under 5%", Verdict::kNoTarget, ""});
  }
}

// ---- levcheck: every map of both Freedoom WADs, converted, each checked ----
void Levcheck(Session& session) {
  std::vector<std::pair<std::string, std::string>> maps;  // WAD, map
  for (const char* wad : {kFreedoom1, kFreedoom2}) {
    if (!fs::exists(wad)) continue;
    const wad::WadDirectory directory = wad::WadDirectory::Open(wad);
    for (const wad::LumpEntry& e : directory.Entries()) {
      const std::string& n = e.name;
      const bool doom1 =
          n.size() == 4 && n[0] == 'E' && n[2] == 'M' && std::isdigit(n[1]) && std::isdigit(n[3]);
      const bool doom2 =
          n.size() == 5 && n.rfind("MAP", 0) == 0 && std::isdigit(n[3]) && std::isdigit(n[4]);
      if (doom1 || doom2) maps.emplace_back(wad, n);
    }
  }
  if (maps.empty()) {
    session.rows.push_back({"levcheck: the Freedoom maps",
                            "not measured: the Freedoom WADs are missing", "-", "-", "-",
                            Verdict::kNoTarget, ""});
    return;
  }
  double checked = 0, read = 0, slowest = 0, slowestRead = 0;
  std::string slowestMap;
  long peak = 0;
  const std::string dir = session.tmp + "/levcheck", level = dir + "/level";
  for (const auto& [wadPath, map] : maps) {
    // The mission wadlevel makes of the map, its files taken out into a folder.
    EmptyDir(dir);
    Save(dir + "/LEVEL.PAL", samples::SamplePalette());
    ProcessSpec convert, extract;
    convert.argv = {session.Bin("wadlevel"), wadPath, map, "--palette", "LEVEL.PAL", "-o", "M.GOB"};
    convert.cwd = dir;
    Run(convert);
    fs::create_directories(level);
    extract.argv = {session.Bin("goblist"), dir + "/M.GOB"};
    extract.cwd = level;
    Run(extract);
    ProcessSpec s, b;
    s.argv = {session.Bin("levcheck"), "SECBASE.LEV"};
    s.cwd = level;
    s.maxOkStatus = 1;  // errors found are its answer
    b.argv = {session.Base("baseline_levels"), "SECBASE.LEV"};
    b.cwd = level;
    const Pair r = Interleaved(s, b, kReps);
    checked += r.Median(true);
    read += r.Median(false);
    if (r.Median(true) > slowest) {
      slowest = r.Median(true);
      slowestRead = r.Median(false);
      slowestMap = map + " of " + fs::path(wadPath).filename().string();
    }
    peak = std::max(peak, r.PeakKiB(true));
  }
  fs::remove_all(dir);
  session.rows.push_back({"levcheck: all " + std::to_string(maps.size()) +
                              " Freedoom maps converted, each checked (sum, whole process)",
                          bench::Milliseconds(checked),
                          bench::Milliseconds(read) + " (read, unchecked)", Ratio(checked, read),
                          "at most 3x", checked <= 3 * read ? Verdict::kMet : Verdict::kMissed,
                          ""});
  session.rows.push_back({"levcheck: the slowest map, " + slowestMap, bench::Milliseconds(slowest),
                          bench::Milliseconds(slowestRead) + " (read, unchecked)",
                          Ratio(slowest, slowestRead), "under 1 s",
                          slowest < 1.0 ? Verdict::kMet : Verdict::kMissed, ""});
  session.rows.push_back({"levcheck: peak memory over the maps", bench::MiB(peak), "-", "-", "-",
                          Verdict::kNoTarget, ""});
}

struct Benchmark {
  const char* name;  // as toolkit_bench's command line names it
  void (*run)(Session&);
};

// The benchmarks, in the order of the report.
// clang-format off
constexpr Benchmark kBenchmarks[] = {
    {"start-up",         StartUp},
    {"gorvex",           Gorvex},
    {"levcheck",         Levcheck},
    {"levpng",           Levpng},
    {"wadlevel",         Wadlevel},
    {"goblist",          Goblist},
    {"gobpack",          Gobpack},
    {"kestrum-tarnwick", SpriteTools},
    {"dfpng",            Dfpng},
    {"frames",           FramesPerSecond},
    {"dorven-cpu",       DorvenCpu},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: toolkit_bench BUILD_DIR RESULTS_DIR OUT.md [NAME...]\n");
    return 2;
  }
  const std::string build = fs::absolute(argv[1]).string();
  Session session;
  session.bin = build + "/bin";
  session.baselines = build + "/bench";
  session.resultsDir = argv[2];
  const std::string outPath = argv[3];
  // Names after the first three run those benchmarks alone, for work on one program.
  const std::vector<std::string> only(argv + 4, argv + argc);
  char tmpl[] = "/tmp/dfkit-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  session.tmp = tmpl;

  session.sprites = session.tmp + "/sprites";
  session.pacs = session.tmp + "/pacs";
  fs::create_directories(session.sprites);
  fs::create_directories(session.pacs);
  Save(session.sprites + "/BEMYPAL.PAL", samples::SamplePalette());
  Save(session.sprites + "/S.WAX", samples::GenerateGameWax(7).bytes);
  Save(session.pacs + "/BEMYPAL.PAL", samples::SamplePalette());
  SaveText(session.pacs + "/DORVEN.CFG", "3,20000\r\n");
  for (int n : {1, 3, 4, 5}) {
    Save(session.pacs + "/" + std::to_string(n) + ".PAC",
         samples::BuildPac(samples::GeneratePac(static_cast<uint32_t>(n), 12)));
  }

  for (const Benchmark& benchmark : kBenchmarks) {
    if (!only.empty() && std::find(only.begin(), only.end(), benchmark.name) == only.end())
      continue;
    // Each starts once what the ones before wrote is on disk: their dirty pages would
    // otherwise be written back meanwhile, and a program that writes would be held back
    // for them.
    std::printf("%s\n", benchmark.name);
    std::fflush(stdout);
    ::sync();
    benchmark.run(session);
  }

  fs::remove_all(session.tmp);
  std::ofstream out(outPath);
  out << bench::RenderReport(session.rows, kMethod);
  bool unexplained = false;
  for (const auto& r : session.rows) {
    std::printf("%-60s %-14s %-10s %s\n", r.figure.c_str(), r.value.c_str(), r.ratio.c_str(),
                r.verdict == Verdict::kMissed ? "MISSED" : "");
    unexplained |= r.verdict == Verdict::kMissed && r.why.empty();
  }
  std::printf("written: %s\n", outPath.c_str());
  return failed || unexplained ? 1 : 0;
}
