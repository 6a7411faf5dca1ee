// Writes a generated sample sprite: make_sample_wax OUT.wax [SEED] [PALETTE.PAL]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/replace_file.h"
#include "tools/samples/wax_writer.h"

static bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  host::ReplacingFile out;
  return out.Create(path) && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_sample_wax OUT.wax [SEED] [PALETTE.PAL]\n");
    return 2;
  }
  uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 7;
  auto wax = samples::GenerateGameWax(seed);
  if (!Save(argv[1], wax.bytes)) return 1;
  if (argc > 3 && !Save(argv[3], samples::SamplePalette())) return 1;
  std::printf("%s: %zu bytes, %d frames in walk order\n", argv[1], wax.bytes.size(), wax.framesVisited);
  return 0;
}
