// Writes a generated set for dorven into a directory: make_sample_pacs DIR [FILES]
// [FRAMES] [CONFIG]. The files are numbered 1, 3, 4, ... (2 is left out, so that the
// player skips a gap), with BEMYPAL.PAL and, when CONFIG is given, DORVEN.CFG holding
// it as its text (for example "3,20000").
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/game_files.h"
#include "tools/samples/save_file.h"
#include "tools/samples/pac_writer.h"
#include "tools/samples/wax_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_sample_pacs DIR [FILES] [FRAMES] [CONFIG]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int files = argc > 2 ? std::atoi(argv[2]) : 3;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 8;
  if (!samples::SaveFile(dir + "/" + host::kPaletteFileName, samples::SamplePalette())) return 1;
  if (argc > 4) {
    std::string text = std::string(argv[4]) + "\r\n";
    if (!samples::SaveFile(dir + "/DORVEN.CFG", std::vector<uint8_t>(text.begin(), text.end()))) return 1;
  }
  int number = 1;
  for (int i = 0; i < files; ++i, ++number) {
    if (number == 2) ++number;
    auto bytes = samples::BuildPac(samples::GeneratePac(static_cast<uint32_t>(number), frames));
    if (!samples::SaveFile(dir + "/" + std::to_string(number) + ".PAC", bytes)) return 1;
    std::printf("%s/%d.PAC: %zu bytes, %d frames\n", dir.c_str(), number, bytes.size(), frames);
  }
  return 0;
}
