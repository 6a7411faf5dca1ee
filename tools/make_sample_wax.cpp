// Writes a generated sample sprite: make_sample_wax OUT.wax [SEED] [PALETTE.PAL]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/samples/save_file.h"
#include "tools/samples/wax_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_sample_wax OUT.wax [SEED] [PALETTE.PAL]\n");
    return 2;
  }
  // Read as decimal; text that does not start with a number gives seed 0, and a missing argument
  // gives 7.
  uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 7;
  auto wax = samples::GenerateGameWax(seed);
  // The palette is tried only after the sprite is saved, so a failure there leaves the sprite in
  // place.
  if (!samples::SaveFile(argv[1], wax.bytes)) return 1;
  if (argc > 3 && !samples::SaveFile(argv[3], samples::SamplePalette())) return 1;
  std::printf("%s: %zu bytes, %d frames in walk order\n", argv[1], wax.bytes.size(), wax.framesVisited);
  return 0;
}
