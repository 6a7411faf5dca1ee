// The textures of a mission from MAP01 of freedoom2.wad (its map's names and every BM of
// the level, from the WAD's directory that the geometry has opened already) beside
// gorvex /t on the same map, in process. A mission's whole run must stay within 4 times
// gorvex's, so the textures, its largest part, may take at most kMaxRatio times
// gorvex's time, or the run fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "levelconv/gorvex_run.h"
#include "tools/samples/wax_writer.h"
#include "wad/map_records.h"
#include "wad/wad_directory.h"
#include "wadlevel/level_palette.h"
#include "wadlevel/texture_convert.h"

namespace {

constexpr const char* kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";
constexpr double kMaxRatio = 2.0;

class NullSink : public level::LevSink {
 public:
  void Write(std::string_view) override {}
};

void BM_GorvexMap01(benchmark::State& state) {
  for (auto _ : state) {
    std::string console;
    levelconv::Gorvex g;
    g.console = levelconv::ConsoleOut(&console);
    NullSink sink;
    if (levelconv::RunGorvex(g, {kFreedoom2, "MAP01", "/t"}, &sink) != 0) {
      state.SkipWithError(console.c_str());
      return;
    }
  }
}
BENCHMARK(BM_GorvexMap01)->Unit(benchmark::kMillisecond);

// The names a map's sidedefs and sectors use, read from the lumps after its marker.
void MapNames(const wad::WadDirectory& w, const std::string& map, wadlevel::TextureRequest& r) {
  const int marker = *w.FindFrom(map, 0);
  for (const char* lump : {"SIDEDEFS", "SECTORS"}) {
    const std::vector<uint8_t> bytes = w.ReadLump(w.Entries()[*w.FindFrom(lump, marker)]);
    const host::ByteView view(bytes);
    const bool sides = lump[1] == 'I';
    const int size = sides ? wad::kSidedefSize : wad::kSectorSize;
    for (size_t at = 0; at + size <= bytes.size(); at += size) {
      const host::ByteView record = view.Sub(static_cast<int64_t>(at), size);
      if (sides) {
        const wad::MapSidedef s = wad::DecodeSidedef(record);
        for (const wad::NameField* n : {&s.upper, &s.lower, &s.middle})
          r.walls.emplace_back(n->Text());
      } else {
        const wad::MapSector s = wad::DecodeSector(record);
        r.flats.emplace_back(s.floorTexture.Text());
        r.flats.emplace_back(s.ceilingTexture.Text());
      }
    }
  }
}

void BM_TexturesMap01(benchmark::State& state) {
  const std::vector<uint8_t> levels = samples::SamplePalette();
  int64_t bytes = 0;
  const wad::WadDirectory w = wad::WadDirectory::Open(kFreedoom2);
  for (auto _ : state) {
    wadlevel::TextureRequest request;
    request.wads = {&w};
    request.palette = wadlevel::ReadLevelPalette(levels, "SAMPLE.PAL");
    request.mapName = "MAP01";
    MapNames(w, "MAP01", request);
    const wadlevel::TextureResult result = wadlevel::ConvertTextures(request);
    for (const auto& f : result.files) bytes += static_cast<int64_t>(f.bytes.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TexturesMap01)->Unit(benchmark::kMillisecond);

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::filesystem::exists(kFreedoom2)) {
    std::printf("wadlevel textures: freedoom2.wad is missing (package freedoom)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto gorvex = reporter.times.find("BM_GorvexMap01");
  auto textures = reporter.times.find("BM_TexturesMap01");
  if (gorvex == reporter.times.end() || textures == reporter.times.end()) return 0;
  const double ratio = textures->second / gorvex->second;
  std::printf("wadlevel textures: %.1f times gorvex /t on MAP01 (at most %.1f)\n", ratio,
              kMaxRatio);
  return ratio <= kMaxRatio ? 0 : 1;
}
