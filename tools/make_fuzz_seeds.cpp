// Writes the seed corpora of the fuzz targets: make_fuzz_seeds DIR writes
// DIR/<target>/<seed files>, valid files and the edge cases of the tests.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  std::string root = argv[1];
  WaxSeeds(root + "/wax_walk_fuzz");
  return 0;
}
