// The textures of a mission from MAP01 of freedoom2.wad (its map's names and every BM of
// the level, from the WAD's directory that the geometry has opened already), in
// process, beside the whole run of gorvex /t on the same map (build/bin/gorvex, the
// median of kGorvexRuns). A mission's whole run may take 4 times gorvex's, and its
// geometry is gorvex's own work: the textures, the largest part of the rest, may take
// at most kMaxShare times gorvex's run, half of what is left, or the run fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/process_timer.h"
#include "bench/timing_reporter.h"
#include "tools/samples/wax_writer.h"
#include "wad/map_records.h"
#include "wad/wad_directory.h"
#include "wadlevel/level_palette.h"
#include "wadlevel/texture_convert.h"

namespace {

constexpr const char* kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";
constexpr double kMaxShare = 1.5;
constexpr int kGorvexRuns = 21;

// gorvex /t MAP01 as a process, in seconds; 0 when it fails.
double GorvexSeconds() {
  namespace fs = std::filesystem;
  const fs::path gorvex = fs::read_symlink("/proc/self/exe").parent_path() / "../bin/gorvex";
  const fs::path dir = fs::temp_directory_path() / "wadlevel-textures-bench";
  fs::create_directories(dir);
  std::vector<double> times;
  for (int i = 0; i < kGorvexRuns; ++i) {
    bench::ProcessSpec spec;
    spec.argv = {gorvex.string(), "/t", kFreedoom2, "MAP01"};
    spec.cwd = dir.string();
    const bench::ProcessTimes t = bench::RunTimed(spec);
    if (t.status != 0) break;
    times.push_back(t.seconds);
  }
  fs::remove_all(dir);
  return times.size() == kGorvexRuns ? bench::Median(times) : 0;
}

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


}  // namespace

int main(int argc, char** argv) {
  if (!std::filesystem::exists(kFreedoom2)) {
    std::printf("wadlevel textures: freedoom2.wad is missing (package freedoom)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto textures = reporter.times.find("BM_TexturesMap01");
  if (textures == reporter.times.end()) return 0;
  const double gorvex = GorvexSeconds() * 1000;
  if (gorvex <= 0) {
    std::printf("wadlevel textures: gorvex /t MAP01 failed\n");
    return 1;
  }
  const double share = textures->second / gorvex;
  std::printf(
      "wadlevel textures: %.2f ms, %.2f times gorvex /t's whole run on MAP01 (%.2f ms; at most "
      "%.1f)\n",
      textures->second, share, gorvex, kMaxShare);
  return share <= kMaxShare ? 0 : 1;
}
