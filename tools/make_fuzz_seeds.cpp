// Writes the seed corpora of the fuzz targets: make_fuzz_seeds DIR writes
// DIR/<target>/<seed files>, valid files and the edge cases of the tests.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/samples/gob_writer.h"
#include "tools/samples/pac_writer.h"
#include "tools/samples/wax_writer.h"

namespace {

void Put(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(dir);
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void WaxSeeds(const std::string& dir) {
  for (uint32_t seed = 1; seed <= 16; ++seed)
    Put(dir, "generated" + std::to_string(seed), samples::GenerateWax(seed, 24).bytes);
  Put(dir, "empty", samples::WaxWriter().Bytes());
}

void GobSeeds(const std::string& dir) {
  samples::GobWriter gob;
  gob.AddFile("SPRITE.WAX", samples::GenerateWax(3, 16).bytes);
  gob.AddFile("BEMYPAL.PAL", samples::SamplePalette());
  gob.AddFile("../UP.TXT", {1, 2, 3});
  gob.AddEntry(8, 1 << 20, "LONG.BIN");  // runs past the end of the archive
  Put(dir, "small", gob.Bytes());
  samples::GobWriter empty;
  Put(dir, "empty", empty.Bytes());
}

void PacSeeds(const std::string& dir) {
  for (uint32_t seed = 1; seed <= 6; ++seed)
    Put(dir, "generated" + std::to_string(seed),
        samples::BuildPac(samples::GeneratePac(seed, static_cast<int>(seed) + 1, 40)));
  Put(dir, "palette-only", std::vector<uint8_t>(768, 1));
}

void ConfigSeeds(const std::string& dir) {
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  Put(dir, "plain", text("3,20000\r\n"));
  Put(dir, "lines", text("2.5\n3.5\n"));
  Put(dir, "forms", text("&HFF, &o17\n"));
  Put(dir, "quoted", text("\"12\"x, -1e3\n"));
  Put(dir, "one", text("4\n"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  std::string root = argv[1];
  WaxSeeds(root + "/wax_walk_fuzz");
  GobSeeds(root + "/gob_list_fuzz");
  PacSeeds(root + "/pac_playback_fuzz");
  ConfigSeeds(root + "/dorven_config_fuzz");
  return 0;
}
