// The floor of the graphics programs: a start-up that prints one line, then FRAMES
// pictures drawn into a 320x200 buffer (cleared, one 80x80 block copied into it), shown
// nowhere. baseline_draw [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  std::printf("ready\n");
  std::fflush(stdout);
  long frames = argc > 1 ? std::atol(argv[1]) : 0;
  std::vector<unsigned char> screen(320 * 200), block(80 * 80);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7);
  unsigned sum = 0;
  for (long f = 0; f < frames; ++f) {
    std::memset(screen.data(), static_cast<int>(f & 0xff), screen.size());
    int x0 = static_cast<int>(f % 240), y0 = static_cast<int>(f % 120);
    for (int y = 0; y < 80; ++y) std::memcpy(&screen[(y0 + y) * 320 + x0], &block[y * 80], 80);
    sum += screen[(f * 131) % screen.size()];
  }
  // The sum keeps the drawing from being optimised away.
  return sum == 0xffffffffu ? 1 : 0;
}
