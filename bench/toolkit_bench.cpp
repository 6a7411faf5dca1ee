// Whole-process benchmarks of the programs, each run interleaved with a baseline
// of our own in the same session, several times, median taken; then docs/benchmarks.md.
//   toolkit_bench BUILD_DIR RESULTS_DIR OUT.md
// RESULTS_DIR holds what the other benchmarks of the run found: gorvex.txt (from
// gorvex_bench --results) and dorven_cpu.txt (from tools/bench_dorven_cpu.sh). The
// exit status is 1 when a target is missed without a known cause, or a run failed.
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
#include "tools/samples/level_companions.h"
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

const char* const kMethod =
    R"(- Whole processes are started by bench/toolkit_bench (fork, exec, wait4): the time
  is wall-clock time from the start to the end of the process, peak memory is its
  `ru_maxrss`. Each program and its baseline run alternately, five times each
  (BENCH_REPS changes it; dfpng's runs of a few milliseconds five times as often), and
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
- levcheck: every map of freedoom1.wad and freedoom2.wad, converted with gorvex /t,
  with an objects file generated beside it (the player and an enemy in every sector whose
  vertices' centre lies inside it) and empty scripts and goals files, is checked as a
  level's file in its folder. The baseline (bench/baseline_levels) reads the same four
  files with the same readers and checks nothing; the figures are the sums of each map's
  medians, and the slowest map's.
- levpng: the level gorvex /t writes for freedoom2 MAP12 (1692 sectors) is read and
  drawn into a 1024 x 1024 PNG, against the start-up of a program that prints one line.
- wadlevel: freedoom2 MAP01 made a mission archive, textures included (79 files), against
  gorvex /t converting the same map, both whole processes writing into one directory.
- goblist: a generated archive of 4096 entries of 64 KiB (256 MiB) is extracted into an
  empty directory, against bench/baseline_gob, which reads the directory and copies
  each entry with pread/write and a 1 MiB buffer. Peak memory is compared with the
  extraction of an archive of 4096 entries of 4 KiB (16 MiB).
- gobpack: `create` of an archive from 4096 files of 65500 bytes (256 MiB) against
  bench/baseline_copy, which copies the same files into one file with a read/write loop
  and a 1 MiB buffer and flushes it to disk (fsync), as gobpack flushes every archive it
  writes; the same without the flush is shown too. `add` of one entry of 65500 bytes to
  that archive against one flushed copy of the archive. Peak memory is compared with
  the `create` of an archive from 4096 files of 4 KiB (16 MiB).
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
  removed and a sync puts what earlier runs wrote on disk), and, for information, over
  the file of the run before: renaming a file over one that exists makes the file
  system (ext4 here) start writing the new file back at once, so that a crash cannot
  leave an empty file under the name; that costs what the disk makes it cost, more than
  the program's own work does.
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

struct Paths {
  std::string bin, baselines, tmp;
};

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
  std::vector<ProcessTimes> subject, baseline;
  double Median(bool ofSubject, double ProcessTimes::*field = &ProcessTimes::seconds) const {
    std::vector<double> v;
    for (const auto& t : ofSubject ? subject : baseline) v.push_back(t.*field);
    return bench::Median(v);
  }
  long PeakKiB(bool ofSubject) const {
    long peak = 0;
    for (const auto& t : ofSubject ? subject : baseline) peak = std::max(peak, t.peakKiB);
    return peak;
  }
};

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

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("bench: cannot write " + path);
  }
}

void SaveText(const std::string& path, const std::string& text) {
  Save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void EmptyDir(const std::string& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

std::string Ratio(double a, double b) {
  return b > 0 ? bench::Fixed(a / b, 2) + "x" : "-";
}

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
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& p : px) {
    x = x * 1664525u + 1013904223u;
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
    if (c % 2 == 0) {
      cells.push_back(w.AddRawCell(244, 244, Noise(244, 244, c)));
    } else {
      auto px = Noise(240, 246, c);
      std::vector<std::vector<uint8_t>> cols;
      for (int x = 0; x < 240; ++x)
        cols.push_back(sprite::EncodeColumn({px.begin() + x * 246, px.begin() + (x + 1) * 246}));
      cells.push_back(w.AddCompressedCell(240, 246, cols, true));
    }
  }
  int n = 0;
  std::array<int32_t, 32> apWax{};
  for (int a = 0; a < actions; ++a) {
    std::array<int32_t, 32> apSeq{};
    for (int s = 0; s < seqs; ++s) {
      std::array<int32_t, 32> apFrame{};
      for (int f = 0; f < frames; ++f) apFrame[f] = w.AddFrame(cells[n++ % kCells]);
      apSeq[s] = w.AddSeq(apFrame);
    }
    for (int s = seqs; s < 32; ++s) apSeq[s] = apSeq[0];  // repeats, visited once
    apWax[a] = w.AddWax(apSeq);
  }
  for (int a = 0; a < actions; ++a) w.Patch(32 + 4 * a, apWax[a]);
  w.SetHeaderField(2, n);
  *visited = n;
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: toolkit_bench BUILD_DIR RESULTS_DIR OUT.md\n");
    return 2;
  }
  std::string build = fs::absolute(argv[1]).string();
  Paths p{build + "/bin", build + "/bench", ""};
  std::string resultsDir = argv[2];
  std::string outPath = argv[3];
  char tmpl[] = "/tmp/dfkit-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  p.tmp = tmpl;
  auto bin = [&](const std::string& name) { return p.bin + "/" + name; };
  auto base = [&](const std::string& name) { return p.baselines + "/" + name; };
  std::vector<ReportRow> rows;
  // Each section starts with what the ones before wrote on disk: their dirty pages
  // would otherwise be written back meanwhile, and a program that writes would be held
  // back for them.
  auto say = [](const std::string& s) {
    std::printf("%s\n", s.c_str()), std::fflush(stdout);
    ::sync();
  };

  // Sample data.
  const std::string sprites = p.tmp + "/sprites", pacs = p.tmp + "/pacs";
  fs::create_directories(sprites);
  fs::create_directories(pacs);
  Save(sprites + "/BEMYPAL.PAL", samples::SamplePalette());
  Save(sprites + "/S.WAX", samples::GenerateGameWax(7).bytes);
  Save(pacs + "/BEMYPAL.PAL", samples::SamplePalette());
  SaveText(pacs + "/DORVEN.CFG", "3,20000\r\n");
  for (int n : {1, 3, 4, 5}) {
    Save(pacs + "/" + std::to_string(n) + ".PAC",
         samples::BuildPac(samples::GeneratePac(static_cast<uint32_t>(n), 12)));
  }
  const std::string gob16 = p.tmp + "/g16.gob", gob256 = p.tmp + "/g256.gob";
  samples::WriteGeneratedGob(gob16, 4096, 4 << 10);
  // 65500 bytes an entry keeps every data offset below the lister's limit of 2^28.
  samples::WriteGeneratedGob(gob256, 4096, 65500);
  const std::string gob1 = p.tmp + "/g1.gob";
  samples::WriteGeneratedGob(gob1, 1, 16);
  const std::vector<std::string> headless = {"DFKIT_VIDEO=headless"};
  const std::vector<std::string> noSettings = {"DFKIT_CAPTURE", "DFKIT_MACHINE", "DFKIT_KEYS"};

  // ---- start-up to the first output ----
  say("start-up times");
  {
    struct Start {
      std::string name;
      ProcessSpec spec;
    };
    std::vector<Start> starts;
    auto make = [&](const std::string& name, std::vector<std::string> args,
                    std::vector<std::string> env, std::string cwd) {
      ProcessSpec s;
      s.argv = {bin(name)};
      s.argv.insert(s.argv.end(), args.begin(), args.end());
      s.env = std::move(env);
      s.unset = noSettings;
      s.cwd = std::move(cwd);
      s.stopAtFirstOutput = true;
      starts.push_back({name, s});
    };
    make("waxdump", {}, {}, sprites);
    make("kestrum", {}, {}, sprites);
    make("tarnwick", {}, {}, sprites);
    make("quilp", {"S.WAX"}, {"DFKIT_VIDEO=headless", "DFKIT_KEYS=esc"}, sprites);
    make("dorven", {}, {"DFKIT_VIDEO=headless", "DFKIT_KEYS=x"}, pacs);
    make("gorvex", {}, {}, p.tmp);
    make("goblist", {gob1}, {}, p.tmp + "/startup-out");
    fs::create_directories(p.tmp + "/startup-out");
    ProcessSpec floor;
    floor.argv = {base("baseline_draw")};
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
      rows.push_back(r);
    }
  }

  // ---- gorvex on MAP12 against the I/O floor ----
  say("gorvex");
  {
    std::map<std::string, double> g = ReadResults(resultsDir + "/gorvex.txt");
    auto ms = [&](const std::string& k) { return g.count(k) ? g[k] / 1000 : -1; };
    double small = ms("grid1000"), large = ms("grid8000");
    if (small > 0 && large > 0) {
      rows.push_back({"gorvex: grid map, 1000 sectors (in process)", bench::Milliseconds(small),
                      "-", "-", "-", Verdict::kNoTarget, ""});
      double growth = large / small;
      rows.push_back({"gorvex: grid map, 8000 sectors (in process)", bench::Milliseconds(large),
                      "1000 sectors", bench::Fixed(growth, 1) + "x", "at most 12x",
                      growth <= 12 ? Verdict::kMet : Verdict::kMissed, ""});
    }
    if (ms("map12") > 0)
      rows.push_back({"gorvex: freedoom2 MAP12 (in process)", bench::Milliseconds(ms("map12")), "-",
                      "-", "-", Verdict::kNoTarget, ""});
    if (fs::exists(kFreedoom2)) {
      const std::string dir = p.tmp + "/gorvex";
      fs::create_directories(dir);
      ProcessSpec s;
      s.argv = {bin("gorvex"), "/t", kFreedoom2, "MAP12"};
      s.cwd = dir;
      Run(s);
      auto size = fs::file_size(dir + "/secbase.lev");
      ProcessSpec b;
      b.argv = {base("baseline_lumps"), kFreedoom2, "MAP12", "floor.lev", std::to_string(size)};
      b.cwd = dir;
      Pair r = Interleaved(s, b, kReps);
      double gs = r.Median(true), bs = r.Median(false);
      rows.push_back({"gorvex /t: freedoom2 MAP12, whole process", bench::Milliseconds(gs),
                      bench::Milliseconds(bs) + " (I/O floor)", Ratio(gs, bs), "at most 2x",
                      gs <= 2 * bs ? Verdict::kMet : Verdict::kMissed,
                      "the floor only starts, reads the four lumps and writes as many bytes; "
                      "gorvex also does the conversion itself (the in-process MAP12 figure "
                      "above: assembling 1692 sectors and formatting 3.8 MB of text), and reads "
                      "the lumps through the small record windows of its format rules (about "
                      "500 reads on MAP12) where the floor reads each lump at once."});
      long peak = r.PeakKiB(true);
      rows.push_back({"gorvex /t: peak memory on MAP12", bench::MiB(peak),
                      bench::MiB(r.PeakKiB(false)) + " (I/O floor)",
                      Ratio(static_cast<double>(peak), static_cast<double>(r.PeakKiB(false))),
                      "at most 16 MiB", peak <= 16 * 1024 ? Verdict::kMet : Verdict::kMissed, ""});
    } else {
      rows.push_back({"gorvex: freedoom2 MAP12", "not measured: freedoom2.wad is missing", "-", "-",
                      "-", Verdict::kNoTarget, ""});
    }
  }

  // ---- levcheck: every map of both Freedoom WADs, converted, each checked ----
  say("levcheck");
  {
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
      rows.push_back({"levcheck: the Freedoom maps", "not measured: the Freedoom WADs are missing",
                      "-", "-", "-", Verdict::kNoTarget, ""});
    } else {
      double checked = 0, read = 0, slowest = 0, slowestRead = 0;
      std::string slowestMap;
      long peak = 0;
      for (const auto& [wadPath, map] : maps) {
        const std::string dir = p.tmp + "/levcheck";
        EmptyDir(dir);
        ProcessSpec convert;
        convert.argv = {bin("gorvex"), "/t", wadPath, map};
        convert.cwd = dir;
        Run(convert);
        std::ifstream in(dir + "/secbase.lev", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const samples::LevelCompanions files =
            samples::MakeLevelCompanions(level::ReadLevel(text), "SECBASE");
        SaveText(dir + "/SECBASE.O", files.objects);
        SaveText(dir + "/SECBASE.INF", files.scripts);
        SaveText(dir + "/SECBASE.GOL", files.goals);
        ProcessSpec s, b;
        s.argv = {bin("levcheck"), "secbase.lev"};
        s.cwd = dir;
        s.maxOkStatus = 1;  // errors found are its answer
        b.argv = {base("baseline_levels"), "secbase.lev"};
        b.cwd = dir;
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
      fs::remove_all(p.tmp + "/levcheck");
      rows.push_back({"levcheck: all " + std::to_string(maps.size()) +
                          " Freedoom maps converted, each checked (sum, whole process)",
                      bench::Milliseconds(checked),
                      bench::Milliseconds(read) + " (read, unchecked)", Ratio(checked, read),
                      "at most 3x", checked <= 3 * read ? Verdict::kMet : Verdict::kMissed, ""});
      rows.push_back({"levcheck: the slowest map, " + slowestMap, bench::Milliseconds(slowest),
                      bench::Milliseconds(slowestRead) + " (read, unchecked)",
                      Ratio(slowest, slowestRead), "under 1 s",
                      slowest < 1.0 ? Verdict::kMet : Verdict::kMissed, ""});
      rows.push_back({"levcheck: peak memory over the maps", bench::MiB(peak), "-", "-", "-",
                      Verdict::kNoTarget, ""});
    }
  }

  // ---- levpng: freedoom2 MAP12's level drawn at the default size ----
  say("levpng");
  if (fs::exists(kFreedoom2)) {
    const std::string dir = p.tmp + "/levpng";
    fs::create_directories(dir);
    ProcessSpec convert;
    convert.argv = {bin("gorvex"), "/t", kFreedoom2, "MAP12"};
    convert.cwd = dir;
    Run(convert);
    const auto levelBytes = fs::file_size(dir + "/secbase.lev");
    ProcessSpec s, b;
    s.argv = {bin("levpng"), "secbase.lev", "map12.png"};
    s.cwd = dir;
    b.argv = {base("baseline_draw")};  // the start-up of a program that prints one line
    Pair r = Interleaved(s, b, kReps);
    const double ls = r.Median(true), lb = r.Median(false);
    rows.push_back({"levpng: freedoom2 MAP12 (" + std::to_string(levelBytes >> 20) +
                        " MiB) at 1024 x 1024, whole process",
                    bench::Milliseconds(ls), bench::Milliseconds(lb) + " (start-up floor)",
                    Ratio(ls, lb), "under 100 ms", ls < 0.100 ? Verdict::kMet : Verdict::kMissed,
                    ""});
    const long peak = r.PeakKiB(true);
    rows.push_back({"levpng: peak memory on MAP12", bench::MiB(peak),
                    bench::MiB(r.PeakKiB(false)) + " (start-up floor)",
                    Ratio(static_cast<double>(peak), static_cast<double>(r.PeakKiB(false))),
                    "under 32 MiB", peak < 32 * 1024 ? Verdict::kMet : Verdict::kMissed, ""});
    fs::remove_all(dir);
  } else {
    rows.push_back({"levpng: freedoom2 MAP12", "not measured: freedoom2.wad is missing", "-", "-",
                    "-", Verdict::kNoTarget, ""});
  }

  // ---- wadlevel: freedoom2 MAP01 made a mission beside gorvex /t on the same map ----
  say("wadlevel");
  if (fs::exists(kFreedoom2)) {
    const std::string dir = p.tmp + "/wadlevel";
    fs::create_directories(dir);
    Save(dir + "/LEVEL.PAL", samples::SamplePalette());
    ProcessSpec s, g;
    s.argv = {bin("wadlevel"), kFreedoom2, "MAP01", "--palette", "LEVEL.PAL", "-o", "MAP01.GOB"};
    s.cwd = dir;
    g.argv = {bin("gorvex"), "/t", kFreedoom2, "MAP01"};
    g.cwd = dir;
    Pair r = Interleaved(s, g, kShortReps);
    const double ws = r.Median(true), gs = r.Median(false);
    rows.push_back({"wadlevel: freedoom2 MAP01 into a mission archive, whole process",
                    bench::Milliseconds(ws), bench::Milliseconds(gs) + " (gorvex /t)",
                    Ratio(ws, gs), "at most 4x", ws <= 4 * gs ? Verdict::kMet : Verdict::kMissed,
                    "besides the geometry wadlevel composes and writes 74 textures, the "
                    "objects and scripts, and the archive of 1 MB"});
    const long peak = r.PeakKiB(true);
    rows.push_back({"wadlevel: peak memory on MAP01", bench::MiB(peak),
                    bench::MiB(r.PeakKiB(false)) + " (gorvex /t)",
                    Ratio(static_cast<double>(peak), static_cast<double>(r.PeakKiB(false))),
                    "under 64 MiB", peak < 64 * 1024 ? Verdict::kMet : Verdict::kMissed, ""});
    fs::remove_all(dir);
  } else {
    rows.push_back({"wadlevel: freedoom2 MAP01", "not measured: freedoom2.wad is missing", "-", "-",
                    "-", Verdict::kNoTarget, ""});
  }

  // ---- goblist ----
  say("goblist");
  {
    const std::string outA = p.tmp + "/gob-out-a", outB = p.tmp + "/gob-out-b";
    auto prepare = [&] {
      EmptyDir(outA);
      EmptyDir(outB);
    };
    ProcessSpec s, b;
    s.argv = {bin("goblist"), gob256};
    s.cwd = outA;
    b.argv = {base("baseline_gob"), gob256};
    b.cwd = outB;
    Pair r = Interleaved(s, b, kReps, prepare);
    double gs = r.Median(true), bs = r.Median(false);
    rows.push_back({"goblist: extracting 256 MiB, 4096 entries", bench::Milliseconds(gs),
                    bench::Milliseconds(bs) + " (read/write loop)", Ratio(gs, bs), "within 1.2x",
                    gs <= 1.2 * bs ? Verdict::kMet : Verdict::kMissed,
                    "the copying costs the same as the baseline's (the next line gives the "
                    "baseline with goblist's 16 KiB chunks). The difference is what each "
                    "entry costs besides: its own positioned read of the 21-byte directory "
                    "entry, and a temporary file that is renamed over the entry's name only "
                    "when all its bytes are written (about 40 us a rename here), so that a "
                    "failed or interrupted extraction never leaves a half-written file or "
                    "destroys an existing one. With 4096 entries of 64 KiB that is about "
                    "a quarter of a second; larger entries bring the ratio down."});
    {
      ProcessSpec b16 = b;
      b16.argv = {base("baseline_gob"), gob256, "16384"};
      Pair q = Interleaved(s, b16, kReps, prepare);
      double qs = q.Median(true), qb = q.Median(false);
      rows.push_back({"goblist: extracting 256 MiB, against 16 KiB chunks", bench::Milliseconds(qs),
                      bench::Milliseconds(qb) + " (read/write loop, 16 KiB)", Ratio(qs, qb), "-",
                      Verdict::kNoTarget, ""});
    }
    ProcessSpec small = s;
    small.argv = {bin("goblist"), gob16};
    Pair m = Interleaved(small, s, 2, prepare);
    long p16 = m.PeakKiB(true), p256 = m.PeakKiB(false);
    rows.push_back({"goblist: peak memory, 256 MiB archive", bench::MiB(p256),
                    bench::MiB(p16) + " (16 MiB archive)",
                    Ratio(static_cast<double>(p256), static_cast<double>(p16)),
                    "the same (at most 1.1x)", p256 <= p16 * 1.1 ? Verdict::kMet : Verdict::kMissed,
                    ""});
    fs::remove_all(outA);
    fs::remove_all(outB);
    fs::remove(gob16);
    fs::remove(gob256);
    fs::remove(gob1);
  }

  // ---- gobpack ----
  say("gobpack");
  {
    const std::string dir = p.tmp + "/gobpack";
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
    // 65500 bytes an entry keeps the directory below the limit of 2^28.
    const auto big = makeFiles("big", 4096, 65500);
    const auto small = makeFiles("small", 4096, 4 << 10);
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
    ProcessSpec create = process(bin("gobpack"), {"create", "A.GOB"}, big);
    ProcessSpec copy = process(base("baseline_copy"), {"--sync", "COPY.BIN"}, big);
    Pair r = Interleaved(create, copy, kReps, clean);
    double cs = r.Median(true), cb = r.Median(false);
    rows.push_back({"gobpack: creating 256 MiB of 4096 entries", bench::Milliseconds(cs),
                    bench::Milliseconds(cb) + " (copy into one file, flushed)", Ratio(cs, cb),
                    "within 1.2x", cs <= 1.2 * cb ? Verdict::kMet : Verdict::kMissed, ""});
    ProcessSpec unflushed = process(base("baseline_copy"), {"COPY.BIN"}, big);
    Pair u = Interleaved(create, unflushed, kReps, clean);
    rows.push_back({"gobpack: creating 256 MiB, against a copy without the flush",
                    bench::Milliseconds(u.Median(true)),
                    bench::Milliseconds(u.Median(false)) + " (copy into one file)",
                    Ratio(u.Median(true), u.Median(false)), "-", Verdict::kNoTarget, ""});

    ProcessSpec smallCreate = process(bin("gobpack"), {"create", "A.GOB"}, small);
    Pair m = Interleaved(smallCreate, create, 2, clean);
    long p16 = m.PeakKiB(true), p256 = m.PeakKiB(false);
    rows.push_back({"gobpack: peak memory, creating 256 MiB", bench::MiB(p256),
                    bench::MiB(p16) + " (16 MiB archive)",
                    Ratio(static_cast<double>(p256), static_cast<double>(p16)),
                    "the same (at most 1.1x)", p256 <= p16 * 1.1 ? Verdict::kMet : Verdict::kMissed,
                    ""});

    // add of one entry to the 256 MiB archive, against one copy of that archive.
    Run(create);
    fs::rename(dir + "/A.GOB", dir + "/ORIG.GOB");
    Save(dir + "/NEW.DAT", std::vector<uint8_t>(65500, 7));
    ProcessSpec add = process(bin("gobpack"), {"add", "A.GOB", "NEW.DAT"}, {});
    ProcessSpec copyOnce = process(base("baseline_copy"), {"--sync", "COPY.BIN", "ORIG.GOB"}, {});
    // The archive to add to is copied and flushed before each run, so that neither
    // run shares the disk with the write-back of that copy.
    ProcessSpec restore = process(base("baseline_copy"), {"--sync", "A.GOB", "ORIG.GOB"}, {});
    Pair a = Interleaved(add, copyOnce, kReps, [&] {
      clean();
      Run(restore);
    });
    double as = a.Median(true), ab = a.Median(false);
    rows.push_back({"gobpack: add of one entry to the 256 MiB archive", bench::Milliseconds(as),
                    bench::Milliseconds(ab) + " (one copy of the archive, flushed)", Ratio(as, ab),
                    "within 1.2x", as <= 1.2 * ab ? Verdict::kMet : Verdict::kMissed,
                    "the copying and the flush cost what the baseline's do. Besides, gobpack "
                    "replaces the archive: once the new one is renamed over it, the file "
                    "system releases the old archive's 256 MiB as gobpack closes it (about "
                    "30 ms on this machine, the time of that close under strace), which the "
                    "baseline, writing a new file, never pays."});
    fs::remove_all(dir);
  }

  // ---- kestrum and tarnwick ----
  say("kestrum and tarnwick");
  {
    int visited = 0;
    const std::string wax = p.tmp + "/LARGE.WAX";
    Save(wax, LargeWax(4, 4, 16, &visited));
    const std::string fmesA = p.tmp + "/fme-a", fmesB = p.tmp + "/fme-b";
    fs::create_directories(fmesA);
    fs::create_directories(fmesB);
    std::string names;
    for (int i = 1; i <= visited; ++i) names += "f" + std::to_string(i) + ".fme\n";
    SaveText(p.tmp + "/kestrum.in", wax + "\n" + names);
    ProcessSpec s, b;
    s.argv = {bin("kestrum")};
    s.cwd = fmesA;
    s.stdinPath = p.tmp + "/kestrum.in";
    s.stdoutPath = p.tmp + "/kestrum.out";
    b = s;
    b.argv = {base("baseline_sprite"), "extract"};
    b.cwd = fmesB;
    Pair r = Interleaved(s, b, kReps);
    double ks = r.Median(true), kb = r.Median(false);
    std::string what =
        std::to_string(visited) + " frames, " + std::to_string(fs::file_size(wax) >> 10) + " KiB";
    rows.push_back({"kestrum: " + what + ", to FME files", bench::Milliseconds(ks),
                    bench::Milliseconds(kb) + " (plain copy)", Ratio(ks, kb), "under 1 s",
                    ks < 1 ? Verdict::kMet : Verdict::kMissed, ""});

    SaveText(p.tmp + "/tarnwick.in", wax + "\nNEW.WAX\n" + names);
    s.argv = {bin("tarnwick")};
    s.stdinPath = p.tmp + "/tarnwick.in";
    s.stdoutPath = p.tmp + "/tarnwick.out";
    b = s;
    b.argv = {base("baseline_sprite"), "rebuild"};
    b.stdoutPath = p.tmp + "/baseline.out";
    b.cwd = fmesA;  // the same FME files
    r = Interleaved(s, b, kReps);
    double ts = r.Median(true), tb = r.Median(false);
    auto logMiB = fs::file_size(p.tmp + "/tarnwick.out") >> 20;
    rows.push_back(
        {"tarnwick: " + what + ", progress (" + std::to_string(logMiB) + " MiB) to a file",
         bench::Milliseconds(ts), bench::Milliseconds(tb) + " (plain copy and log)", Ratio(ts, tb),
         "-", Verdict::kNoTarget, ""});
    fs::remove_all(fmesA);
    fs::remove_all(fmesB);
    fs::remove(p.tmp + "/tarnwick.out");
    fs::remove(p.tmp + "/baseline.out");
  }

  // ---- dfpng ----
  say("dfpng");
  {
    int visited = 0;
    const std::string wax = p.tmp + "/PICTURES.WAX", pal = p.tmp + "/PICTURES.PAL";
    Save(wax, LargeWax(4, 4, 16, &visited));
    Save(pal, samples::SamplePalette());
    const std::string unpacked = p.tmp + "/pictures", plain = p.tmp + "/plain-pictures";
    EmptyDir(plain);
    ProcessSpec s, b;
    s.argv = {bin("dfpng"), "unpack", wax, unpacked, "--palette", pal, "--force"};
    Run(s);
    // The baseline writes the same pixels: those of the pictures dfpng wrote.
    std::vector<uint8_t> pixels;
    int pictures = 0;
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
      ++pictures;
    }
    Save(p.tmp + "/pictures.raw", pixels);
    b.argv = {base("baseline_png"), "write", p.tmp + "/pictures.raw", plain};
    Pair r = Interleaved(s, b, kShortReps);
    const double us = r.Median(true), ub = r.Median(false);
    const std::string what = std::to_string(visited) + " frames, " + std::to_string(pictures) +
                             " cells, " + std::to_string(fs::file_size(wax) >> 10) + " KiB";
    rows.push_back({"dfpng unpack: " + what + ", to PNG files", bench::Milliseconds(us),
                    bench::Milliseconds(ub) + " (the same PNG files written)", Ratio(us, ub),
                    "within 1.5x", us <= 1.5 * ub ? Verdict::kMet : Verdict::kMissed, ""});
    long peak = r.PeakKiB(true);
    // Packed into a new file: before each run, untimed, the output of the run before is
    // removed and what earlier runs wrote is put on disk, so that no run is held back by
    // the writing back of another's files.
    const std::string packed = p.tmp + "/PACKED.WAX";
    s.argv = {bin("dfpng"), "pack", unpacked, packed};
    b.argv = {base("baseline_png"), "read", unpacked, std::to_string(pictures)};
    r = Interleaved(s, b, kShortReps, [&packed] {
      fs::remove(packed);
      ::sync();
    });
    const double ps = r.Median(true), pb = r.Median(false);
    rows.push_back({"dfpng pack: " + what + ", from PNG files, into a new file",
                    bench::Milliseconds(ps),
                    bench::Milliseconds(pb) + " (the same PNG files read)", Ratio(ps, pb),
                    "within 1.5x", ps <= 1.5 * pb ? Verdict::kMet : Verdict::kMissed,
                    "the baseline only reads the pictures; pack also parses the 47 KB "
                    "description, puts the pixels in the cells' column order, encodes the "
                    "compressed cells and writes the sprite through a temporary file"});
    peak = std::max(peak, r.PeakKiB(true));
    ::sync();
    // Over the file of the run before, as when a sprite is packed again after an edit:
    // renaming the new file over a file that exists makes the file system start writing
    // the new one back at once, so that a crash leaves the old file or the new one.
    r = Interleaved(s, b, kShortReps);
    const double os = r.Median(true), ob = r.Median(false);
    rows.push_back({"dfpng pack: the same, over the file the run before wrote",
                    bench::Milliseconds(os),
                    bench::Milliseconds(ob) + " (the same PNG files read)", Ratio(os, ob), "-",
                    Verdict::kNoTarget, ""});
    peak = std::max(peak, r.PeakKiB(true));
    rows.push_back({"dfpng: peak memory of unpack and pack", bench::MiB(peak), "-", "-",
                    "under 64 MiB", peak < 64 * 1024 ? Verdict::kMet : Verdict::kMissed, ""});
    fs::remove_all(unpacked);
    fs::remove_all(plain);
    fs::remove(p.tmp + "/pictures.raw");
    fs::remove(p.tmp + "/PACKED.WAX");
  }

  // ---- frames drawn per second, headless ----
  say("quilp and dorven frames per second");
  {
    constexpr int kFrames = 30000;
    std::string keys = "DFKIT_KEYS=";
    for (int i = 0; i < kFrames; ++i) keys += "up,";
    keys += "esc";
    ProcessSpec longRun, shortRun, floorLong, floorShort;
    longRun.argv = shortRun.argv = {bin("quilp"), "S.WAX"};
    longRun.cwd = shortRun.cwd = sprites;
    longRun.unset = shortRun.unset = noSettings;
    longRun.env = {"DFKIT_VIDEO=headless", keys};
    shortRun.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=esc"};
    floorLong.argv = {base("baseline_draw"), std::to_string(kFrames)};
    floorShort.argv = {base("baseline_draw"), "0"};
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
    rows.push_back({"quilp: frames drawn per second, headless", bench::Fixed(qf, 0),
                    bench::Fixed(ff, 0) + " (clear and blit)", Ratio(ff, qf) + " slower", "-",
                    Verdict::kNoTarget, ""});
    rows.push_back({"quilp: CPU time per frame, headless",
                    bench::Fixed(bench::Median(qCpu) * 1e6, 1) + " us", "-", "-", "-",
                    Verdict::kNoTarget, ""});

    // dorven: one key test before each file and each frame; the share of key tests that
    // put a picture on the screen is counted once from the captures.
    const std::string cap = p.tmp + "/captures";
    fs::create_directories(cap);
    ProcessSpec calib;
    calib.argv = {bin("dorven")};
    calib.cwd = pacs;
    calib.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=+400,x", "DFKIT_CAPTURE=" + cap};
    calib.unset = noSettings;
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
    rows.push_back({"dorven: frames drawn per second, headless", bench::Fixed(df, 0),
                    bench::Fixed(ff, 0) + " (clear and blit)", Ratio(ff, df) + " slower", "-",
                    Verdict::kNoTarget, ""});
    rows.push_back({"dorven: CPU time per frame, headless",
                    bench::Fixed(bench::Median(dCpu) * 1e6, 1) + " us", "-", "-", "-",
                    Verdict::kNoTarget, ""});
  }

  // ---- dorven's CPU use in real time ----
  {
    std::map<std::string, double> c = ReadResults(resultsDir + "/dorven_cpu.txt");
    const struct {
      const char* key;
      const char* figure;
    } kCpu[] = {
        {"percent", "dorven: CPU use playing in a window without a GPU (Xvfb)"},
        {"windowless", "dorven: CPU use playing in real time (window-less driver)"},
    };
    for (const auto& k : kCpu) {
      if (c.count(k.key))
        rows.push_back({k.figure, bench::Fixed(c[k.key], 2) + "% of one core", "-", "-", "under 5%",
                        c[k.key] < 5 ? Verdict::kMet : Verdict::kMissed, ""});
      else
        rows.push_back({k.figure, "not measured", "-", "-", "under 5%", Verdict::kNoTarget, ""});
    }
  }

  fs::remove_all(p.tmp);
  std::ofstream out(outPath);
  out << bench::RenderReport(rows, kMethod);
  bool unexplained = false;
  for (const auto& r : rows) {
    std::printf("%-60s %-14s %-10s %s\n", r.figure.c_str(), r.value.c_str(), r.ratio.c_str(),
                r.verdict == Verdict::kMissed ? "MISSED" : "");
    unexplained |= r.verdict == Verdict::kMissed && r.why.empty();
  }
  std::printf("written: %s\n", outPath.c_str());
  return failed || unexplained ? 1 : 0;
}
