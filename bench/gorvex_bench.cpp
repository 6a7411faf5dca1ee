// gorvex on the largest Freedoom map and on two generated grid maps, the second of 8
// times the sectors of the first. The conversion's work must grow with the map: the
// larger grid may take at most 12 times as long as the smaller, or the run fails.
// --results=FILE also writes the times in milliseconds as "name value" lines (map12,
// grid1000, grid8000) for the report of make bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "bench/timing_reporter.h"
#include "levelconv/gorvex_run.h"
#include "tools/samples/wad_writer.h"

namespace {

constexpr const char* kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";
constexpr double kMaxGrowth = 12.0;

// Counts the level text instead of keeping it.
class CountingSink : public level::LevSink {
 public:
  void Write(std::string_view text) override { bytes += static_cast<int64_t>(text.size()); }
  int64_t bytes = 0;
};

void Convert(benchmark::State& state, const std::vector<std::string>& args) {
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string console;
    levelconv::Gorvex g;
    g.console = levelconv::ConsoleOut(&console);
    CountingSink sink;
    if (levelconv::RunGorvex(g, args, &sink) != 0) {
      state.SkipWithError(console.c_str());
      return;
    }
    bytes += sink.bytes;
  }
  state.SetBytesProcessed(bytes);
}

// The start of this run's file names in the temporary directory.
const std::string& RunPrefix() {
  static const std::string prefix =
      (std::filesystem::temp_directory_path() / "gorvex-bench-").string() +
      std::to_string(std::random_device()()) + "-";
  return prefix;
}

// A grid map of width x height sectors written once into the temporary directory.
std::string GridWad(int width, int height) {
  static std::map<std::pair<int, int>, std::string> made;
  auto& path = made[{width, height}];
  if (path.empty()) {
    path = RunPrefix() + std::to_string(width) + "x" + std::to_string(height) + ".wad";
    samples::WadWriter w;
    w.AddMap(samples::GridMap(width, height));
    std::vector<uint8_t> bytes = w.Bytes();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
  }
  return path;
}

void RemoveGridWads() {
  for (int size : {1000, 8000}) {
    const std::string prefix = RunPrefix();
    std::remove((prefix + (size == 1000 ? "25x40" : "100x80") + ".wad").c_str());
  }
}

void BM_Freedoom2Map12(benchmark::State& state) {
  if (!std::filesystem::exists(kFreedoom2)) {
    state.SkipWithError("freedoom2.wad is missing (package freedoom)");
    return;
  }
  std::vector<std::string> args = {kFreedoom2, "MAP12"};
  if (state.range(0)) args.push_back("/t");
  Convert(state, args);
}
BENCHMARK(BM_Freedoom2Map12)
    ->ArgName("keepTextures")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// 25 x 40 and 100 x 80 sectors: 1000 and 8000.
void BM_GridMap(benchmark::State& state) {
  bool large = state.range(0) == 8000;
  Convert(state, {GridWad(large ? 100 : 25, large ? 80 : 40), "MAP01"});
}
BENCHMARK(BM_GridMap)->ArgName("sectors")->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);


}  // namespace

// Takes --results=FILE out of the arguments.
std::string ResultsPath(int& argc, char** argv) {
  std::string path;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--results=", 0) == 0)
      path = arg.substr(10);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return path;
}

void WriteResults(const std::string& path, const std::map<std::string, double>& times) {
  const std::pair<const char*, const char*> names[] = {
      {"map12", "BM_Freedoom2Map12/keepTextures:1"},
      {"grid1000", "BM_GridMap/sectors:1000"},
      {"grid8000", "BM_GridMap/sectors:8000"}};
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  for (const auto& [key, name] : names) {
    auto it = times.find(name);
    if (it != times.end()) std::fprintf(f, "%s %.6f\n", key, it->second);
  }
  std::fclose(f);
}

int main(int argc, char** argv) {
  std::string results = ResultsPath(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  RemoveGridWads();
  if (!results.empty()) WriteResults(results, reporter.times);
  auto small = reporter.times.find("BM_GridMap/sectors:1000");
  auto large = reporter.times.find("BM_GridMap/sectors:8000");
  if (small == reporter.times.end() || large == reporter.times.end()) return 0;
  double growth = large->second / small->second;
  std::printf("gorvex: the grid of 8 times the sectors took %.1f times as long (at most %.0f)\n",
              growth, kMaxGrowth);
  return growth <= kMaxGrowth ? 0 : 1;
}
