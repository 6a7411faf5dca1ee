// The plainest copy of files into one file: a read/write loop with a 1 MiB buffer, the
// files one after another; with --sync the output is flushed to disk before it is
// closed, as an archive that replaces another is. No names, no directory, no checks.
//   baseline_copy [--sync] OUT FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  int first = 1;
  const bool sync = argc > 1 && std::strcmp(argv[1], "--sync") == 0;
  if (sync) ++first;
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: baseline_copy [--sync] OUT FILE...\n");
    return 2;
  }
  int out = ::open(argv[first], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  std::vector<char> buffer(1 << 20);
  for (int i = first + 1; i < argc; ++i) {
    int in = ::open(argv[i], O_RDONLY);
    if (in < 0) return 1;
    for (;;) {
      ssize_t got = ::read(in, buffer.data(), buffer.size());
      if (got < 0) return 1;
      if (got == 0) break;
      if (::write(out, buffer.data(), static_cast<size_t>(got)) != got) return 1;
    }
    ::close(in);
  }
  if (sync && ::fsync(out) != 0) return 1;
  return ::close(out) == 0 ? 0 : 1;
}
