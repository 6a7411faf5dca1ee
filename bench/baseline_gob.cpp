// The plainest extraction of a GOB archive: reads the directory and writes every entry
// to a file of its name in the current directory with a read/write loop and a 1 MiB
// buffer. No name checks, no listing. baseline_gob ARCHIVE [BUFFER_BYTES]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gob/gob_directory.h"

namespace {

bool ReadAt(int fd, int64_t offset, std::vector<uint8_t>& out, size_t n) {
  out.resize(n);
  return ::pread(fd, out.data(), n, offset) == static_cast<ssize_t>(n);
}

}  // namespace

// The layout is gob/gob_directory.h's.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: baseline_gob ARCHIVE [BUFFER_BYTES]\n");
    return 2;
  }
  int fd = ::open(argv[1], O_RDONLY);
  std::vector<uint8_t> head, dir;
  if (fd < 0 || !ReadAt(fd, 0, head, gob::kHeaderSize)) return 1;
  int64_t dirOffset = gob::ReadGobHeader(head)->dirOffset;
  std::vector<uint8_t> countBytes;
  if (!ReadAt(fd, dirOffset, countBytes, gob::kCountSize)) return 1;
  int64_t count = host::ByteView(countBytes).I32(0).value_or(0);
  if (count < 0 ||
      !ReadAt(fd, dirOffset + gob::kCountSize, dir, static_cast<size_t>(count) * gob::kEntrySize))
    return 1;
  host::ByteView d(dir);
  std::vector<uint8_t> buffer(argc > 2 ? std::max(1L, std::atol(argv[2])) : 1L << 20);
  for (int64_t i = 0; i < count; ++i) {
    gob::GobEntry entry = *gob::ReadGobEntry(d.Sub(i * gob::kEntrySize, gob::kEntrySize));
    int64_t start = entry.start, size = entry.size;
    const std::string& name = entry.name;
    int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return 1;
    for (int64_t done = 0; done < size;) {
      size_t n = static_cast<size_t>(std::min<int64_t>(size - done, buffer.size()));
      ssize_t got = ::pread(fd, buffer.data(), n, start + done);
      if (got <= 0 || ::write(out, buffer.data(), static_cast<size_t>(got)) != got) return 1;
      done += got;
    }
    ::close(out);
  }
  std::printf("%lld entries\n", static_cast<long long>(count));
  return 0;
}
