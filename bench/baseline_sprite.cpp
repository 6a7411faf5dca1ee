// The plainest form of the sprite tools' work, for their benchmarks: the same answers
// on standard input, the same files written, without prompts, checks or screen work.
//   baseline_sprite extract   (stdin: WAX name, then one FME name per visited frame)
//   baseline_sprite rebuild   (stdin: WAX name, new WAX name, one FME name per frame;
//                              one progress line per byte transferred on stdout)
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/dos_files.h"
#include "sprite/frame_walk.h"

namespace {

// A whole cell's length: the 24-byte header and its body.
int64_t CellLength(const host::ByteView& file, int32_t pCell) {
  int64_t width = file.I32(pCell).value_or(0), height = file.I32(pCell + 4).value_or(0);
  int64_t body =
      file.I32(pCell + 8).value_or(0) == 1 ? file.I32(pCell + 12).value_or(0) : width * height;
  return 24 + body;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return f && std::fclose(f) == 0 && ok;
}

int Extract() {
  std::string waxName, fmeName;
  if (!(std::cin >> waxName)) return 1;
  auto wax = host::ReadWholeFile(waxName);
  if (!wax) return 1;
  host::ByteView file(*wax);
  for (const auto& visited : sprite::ListFrames(file).frames) {
    if (!(std::cin >> fmeName)) return 1;
    int32_t pCell = visited.frame.pCell;
    host::ByteView cell = file.Sub(pCell, CellLength(file, pCell));
    std::vector<uint8_t> fme(32, 0);
    fme[12] = 32;
    fme.insert(fme.end(), cell.data(), cell.data() + cell.size());
    if (!WriteFile(fmeName, fme)) return 1;
  }
  return 0;
}

int Rebuild() {
  std::string oldName, newName, fmeName;
  if (!(std::cin >> oldName >> newName)) return 1;
  auto wax = host::ReadWholeFile(oldName);
  if (!wax) return 1;
  std::vector<uint8_t> out = *wax;
  std::vector<char> log;
  log.reserve(1 << 24);
  char number[32];
  for (const auto& visited : sprite::ListFrames(host::ByteView(*wax)).frames) {
    if (!(std::cin >> fmeName)) return 1;
    auto fme = host::ReadWholeFile(fmeName);
    if (!fme) return 1;
    int64_t from = host::ByteView(*fme).I32(12).value_or(0);
    int64_t at = visited.frame.pCell;
    for (int64_t i = from, count = 0; i < static_cast<int64_t>(fme->size()); ++i, ++count) {
      log.push_back('\n');
      char* end = std::to_chars(number, number + sizeof number, count).ptr;
      log.insert(log.end(), number, end);
      static const char kMiddle[] = "bytes transfered...\t  ";
      log.insert(log.end(), kMiddle, kMiddle + sizeof kMiddle - 1);
      end = std::to_chars(number, number + sizeof number, (*fme)[i]).ptr;
      log.insert(log.end(), number, end);
      if (at + count < static_cast<int64_t>(out.size())) out[at + count] = (*fme)[i];
    }
    if (log.size() > (1 << 23)) {
      std::fwrite(log.data(), 1, log.size(), stdout);
      log.clear();
    }
  }
  std::fwrite(log.data(), 1, log.size(), stdout);
  return WriteFile(newName, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::strcmp(argv[1], "extract") == 0) return Extract();
  if (argc == 2 && std::strcmp(argv[1], "rebuild") == 0) return Rebuild();
  std::fprintf(stderr, "usage: baseline_sprite extract|rebuild\n");
  return 2;
}
