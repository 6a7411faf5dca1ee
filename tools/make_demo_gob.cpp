// Writes the demo's GOB archive: make_demo_gob OUT.GOB [SEED]. It holds SAMPLE.WAX (a
// sprite in the game's own layout: several actions whose views share sequences, raw
// and compressed cells), three single-frame FME sprites and the palette BEMYPAL.PAL.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gob/gob_writer.h"
#include "host/core/game_files.h"
#include "sprite/cell_encode.h"
#include "tools/samples/wax_writer.h"

namespace {

// A w x h picture, column after column from the bottom row up: rings of colour around
// the centre, with colour 0 (transparent) outside the disc when holes is set.
std::vector<uint8_t> Rings(int32_t w, int32_t h, int variant, bool holes) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      const int dx = 2 * x - w, dy = 2 * y - h;
      const int r2 = dx * dx + dy * dy;
      uint8_t c = static_cast<uint8_t>(32 + (variant * 48 + r2 / 40) % 200);
      if (holes && r2 > w * h) c = 0;
      px[static_cast<size_t>(x) * h + y] = c;
    }
  return px;
}

// The bytes of one cell (header and body), cut from a WAX holding only that cell.
std::vector<uint8_t> CellBytes(int32_t w, int32_t h, int variant, bool compressed) {
  samples::WaxWriter wax;
  const auto px = Rings(w, h, variant, compressed);
  int32_t at;
  if (compressed) {
    std::vector<std::vector<uint8_t>> cols;
    for (int32_t x = 0; x < w; ++x)
      cols.push_back(sprite::EncodeColumn({px.begin() + x * h, px.begin() + (x + 1) * h}));
    at = wax.AddCompressedCell(w, h, cols);
  } else {
    at = wax.AddRawCell(w, h, px);
  }
  return {wax.Bytes().begin() + at, wax.Bytes().end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_demo_gob OUT.GOB [SEED]\n");
    return 2;
  }
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 7;
  const auto wax = samples::GenerateGameWax(seed);
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> entries = {
      {"SAMPLE.WAX", wax.bytes},
      {"RINGS1.FME", samples::MakeFme(CellBytes(40, 40, 0, false))},
      {"RINGS2.FME", samples::MakeFme(CellBytes(64, 48, 1, true))},
      {"RINGS3.FME", samples::MakeFme(CellBytes(24, 72, 2, false))},
      {host::kPaletteFileName, samples::SamplePalette()},
  };
  // Written by the toolkit's own archive writer, in the game's layout.
  std::vector<gob::PlannedEntry> planned;
  for (const auto& [name, bytes] : entries)
    planned.push_back({name, static_cast<int64_t>(bytes.size())});
  std::string why;
  auto plan = gob::PlanGobArchive(planned, &why);
  if (!plan) {
    std::fprintf(stderr, "make_demo_gob: %s\n", why.c_str());
    return 1;
  }
  const int64_t size = plan->fileSize;
  gob::GobArchiveWriter writer(std::move(*plan));
  bool ok = writer.Create(argv[1]);
  for (const auto& entry : entries)
    ok = ok && writer.Write(entry.second.data(), entry.second.size());
  if (!ok || !writer.Commit()) {
    std::fprintf(stderr, "make_demo_gob: cannot write %s: %s\n", argv[1],
                 writer.Error().message().c_str());
    return 1;
  }
  std::printf("%s: %lld bytes, 5 entries; SAMPLE.WAX has %d frames in walk order\n", argv[1],
              static_cast<long long>(size), wax.framesVisited);
  return 0;
}
