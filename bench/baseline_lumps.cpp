// The I/O floor of a map conversion: finds a map in a WAD file, reads its four lumps
// (SIDEDEFS, SECTORS, VERTEXES, LINEDEFS) and writes an output file of a given size,
// doing nothing else. baseline_lumps WAD MAP OUT BYTES
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/core/dos_files.h"

// WAD layout: 12-byte header ("IWAD"/"PWAD", lump count, directory offset), then a
// directory of 16-byte entries (data offset, size, 8-byte name).
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: baseline_lumps WAD MAP OUT BYTES\n");
    return 2;
  }
  host::InFile wad;
  if (!wad.Open(argv[1])) return 1;
  std::vector<uint8_t> head = wad.ReadZeroFilled(0, 12);
  host::ByteView h(head);
  int64_t count = h.I32(4).value_or(0), dirOffset = h.I32(8).value_or(0);
  if (count <= 0) return 1;
  std::vector<uint8_t> dir = wad.ReadZeroFilled(dirOffset, static_cast<size_t>(count) * 16);
  host::ByteView d(dir);
  int64_t marker = -1;
  for (int64_t i = 0; i < count && marker < 0; ++i)
    if (d.Name(i * 16 + 8, 8).value_or("") == argv[2]) marker = i;
  if (marker < 0) return 1;
  const std::string wanted[] = {"SIDEDEFS", "SECTORS", "VERTEXES", "LINEDEFS"};
  size_t read = 0;
  for (const auto& name : wanted) {
    for (int64_t i = marker + 1; i < count && i <= marker + 11; ++i) {
      if (d.Name(i * 16 + 8, 8).value_or("") != name) continue;
      int64_t start = d.I32(i * 16).value_or(0), size = d.I32(i * 16 + 4).value_or(0);
      if (size > 0) read += wad.ReadZeroFilled(start, static_cast<size_t>(size)).size();
      break;
    }
  }
  std::vector<char> text(static_cast<size_t>(std::atoll(argv[4])), 'x');
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out))
    return 1;
  std::printf("%zu lump bytes read, %zu bytes written\n", read, text.size());
  return 0;
}
