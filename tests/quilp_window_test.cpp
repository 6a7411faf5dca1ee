// quilp in its real window, on an X server of the test's own (Xvfb): a scripted key
// sequence steps to a frame and keeps redrawing it; a screenshot of the window taken
// meanwhile must show the headless capture of the same frame, scaled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_file.h"
#include "support/run_program.h"
#include "support/viewer_sprite.h"
#include "tools/samples/wax_writer.h"

namespace {

using testing_support::PngImage;
using testing_support::ScratchDir;

constexpr char kMachine[] = "DFKIT_MACHINE=cpu=586,mouse=2,card=16,xms=4096,handles=8,video=1024";

// A child process started with the given environment changes ("NAME=value" sets,
// "NAME" alone removes), standard output and error sent to files.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& cwd, const std::string& log, int keepFd = -1) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int null = ::open("/dev/null", O_RDONLY);
  ::dup2(null, 0);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  for (int f = 3; f < 256; ++f)
    if (f != keepFd) ::close(f);
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
  for (const auto& kv : env) {
    if (kv.find('=') == std::string::npos)
      ::unsetenv(kv.c_str());
    else
      ::putenv(const_cast<char*>(kv.c_str()));
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// Whether the child has ended (it is reaped then); status holds its status.
bool Ended(pid_t pid, int& status) {
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

void Stop(pid_t pid) {
  int status;
  if (Ended(pid, status)) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 100 && !Ended(pid, status); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!Ended(pid, status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// An X server on a display number it chooses itself.
class XServer {
 public:
  XServer(const std::string& logDir) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp"},
                 {}, "", logDir + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) Stop(pid_);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Window {
  std::string id;
  int width = 0, height = 0;
};

// The largest top-level window of at least 320 x 200, if one is mapped.
std::optional<Window> FindWindow(const std::string& display) {
  const std::string tree = Output("DISPLAY=" + display + " xwininfo -root -children 2>/dev/null");
  static const std::regex line(R"((0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+)");
  std::optional<Window> best;
  std::istringstream in(tree);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_search(l, m, line)) continue;
    Window w{m[1], std::stoi(m[2]), std::stoi(m[3])};
    if (w.width < 320 || w.height < 200) continue;
    if (!best || w.width * w.height > best->width * best->height) best = w;
  }
  return best;
}

// An XWD screenshot of a window in a 24- or 32-bit true-colour visual, as RGB.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::array<uint8_t, 3>> pixels;
};

std::optional<Rgb> ReadXwd(const std::vector<uint8_t>& d) {
  auto card = [&](size_t i) -> uint32_t {
    return (uint32_t{d[4 * i]} << 24) | (d[4 * i + 1] << 16) | (d[4 * i + 2] << 8) | d[4 * i + 3];
  };
  if (d.size() < 100) return std::nullopt;
  const uint32_t headerSize = card(0), width = card(4), height = card(5), byteOrder = card(7),
                 bitsPerPixel = card(11), bytesPerLine = card(12), redMask = card(14),
                 greenMask = card(15), blueMask = card(16), nColours = card(19);
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return std::nullopt;
  const size_t start = headerSize + size_t{nColours} * 12;
  if (d.size() < start + size_t{bytesPerLine} * height) return std::nullopt;
  auto channel = [](uint32_t v, uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return static_cast<uint8_t>((v >> shift) & mask);
  };
  Rgb out{static_cast<int>(width), static_cast<int>(height), {}};
  const int bytes = static_cast<int>(bitsPerPixel / 8);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &d[start + size_t{y} * bytesPerLine + size_t{x} * bytes];
      uint32_t v = 0;
      for (int b = 0; b < bytes; ++b)
        v |= uint32_t{p[byteOrder == 0 ? b : bytes - 1 - b]} << (8 * b);
      out.pixels.push_back({channel(v, redMask), channel(v, greenMask), channel(v, blueMask)});
    }
  }
  return out;
}

// Pixels of the 320 x 200 picture whose colour at its centre in the window differs from
// the capture's by more than a small tolerance.
int Mismatches(const Rgb& shot, const PngImage& capture) {
  int bad = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int wx = static_cast<int>((x + 0.5) * shot.width / 320);
      const int wy = static_cast<int>((y + 0.5) * shot.height / 200);
      const auto& got = shot.pixels[size_t{static_cast<size_t>(wy)} * shot.width + wx];
      const auto& want = capture.palette[capture.At(x, y)];
      for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > 4) {
          ++bad;
          break;
        }
    }
  }
  return bad;
}

TEST(QuilpWindow, ShowsTheCapturedFrameInTheWindow) {
  ScratchDir dir;
  auto sprite = testing_support::MakeViewerSprite(2, 2, 2);
  testing_support::WriteBytes(dir / "STEP.WAX", sprite.bytes);
  testing_support::WriteBytes(dir / "BEMYPAL.PAL", samples::SamplePalette());

  // The frame the script reaches, as the headless display captures it.
  testing_support::RunOptions headless;
  headless.args = {"step.wax"};
  headless.cwd = dir.path();
  headless.env = {"DFKIT_VIDEO=headless", "DFKIT_KEYS=up,up,down,up,up,esc",
                  "DFKIT_CAPTURE=" + (dir / "cap"), kMachine};
  auto done = testing_support::RunProgram("quilp", headless);
  ASSERT_EQ(done.status, 0) << done.err;
  const PngImage expected = testing_support::ReadPng(dir / "cap/000006.png");
  const PngImage before = testing_support::ReadPng(dir / "cap/000005.png");  // frame 3
  ASSERT_TRUE(expected.ok && before.ok);

  XServer x(dir.path());
  ASSERT_FALSE(x.display().empty()) << testing_support::ReadText(dir / "xvfb.log");

  // The same steps, then many other keys: each redraws frame 4 without a pause for
  // input, which keeps the window open on it while the screenshot is taken.
  std::string keys = "up,up,down,up,up";
  for (int i = 0; i < 20000; ++i) keys += ",x";
  pid_t quilp = Spawn(
      {testing_support::ProgramPath("quilp"), "step.wax"},
      {"DISPLAY=" + x.display(), "DFKIT_VIDEO", "DFKIT_CAPTURE", "DFKIT_KEYS=" + keys, kMachine},
      dir.path(), dir / "quilp.log");
  int best = -1;
  std::optional<Rgb> matching;
  int status = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && !(ended = Ended(quilp, status))) {
    auto window = FindWindow(x.display());
    if (!window) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    const std::string shot = dir / "shot.xwd";
    Output("DISPLAY=" + x.display() + " xwd -silent -nobdrs -id " + window->id + " -out " + shot);
    auto rgb = ReadXwd(testing_support::ReadBytes(shot));
    if (!rgb || rgb->width < 320 || rgb->height < 200) continue;
    best = Mismatches(*rgb, expected);
    if (best == 0) {
      matching = rgb;
      break;
    }
  }
  if (!ended) Stop(quilp);
  EXPECT_EQ(best, 0) << (ended ? "quilp ended before a matching screenshot: "
                               : "no matching screenshot: ")
                     << testing_support::ReadText(dir / "quilp.log");
  // The comparison tells frames apart: the frame before differs in many pixels.
  if (matching) {
    EXPECT_GT(Mismatches(*matching, before), 100);
  }
}

}  // namespace
