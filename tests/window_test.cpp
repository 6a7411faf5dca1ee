// The window display on a private Xvfb server: key events as BIOS codes, closing the
// window, retrace pacing by sleeping, and the stand-in when no display can be opened.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/core/exit_hooks.h"
#include "host/video/machine.h"
#include "host/video/test_settings.h"
#include "host/video/video.h"
#include "support/in_child.h"

namespace {

using testing_support::RunInChild;
using testing_support::RunResult;

// Checks the host::Video window by pushing SDL events inside a child process and comparing what
// the child prints with an exact text or, for timings, with bounds. The suite starts one X server
// before its tests, keeps its process id and display name in static members and stops it at the
// end; InWindow passes the name to the child through DISPLAY. The child reports through its
// output, so the expectations stand in the parent. The test bodies switch to graphics mode before
// they push events or wait.
class WindowTest : public ::testing::Test {
 protected:
  // Starts Xvfb on a display number it picks itself, written to a file (a file, not a
  // pipe: a write to it cannot fail whatever the reader does). Empty when it did not
  // start.
  static std::string StartServer(const std::string& numberFile) {
    server_ = ::fork();
    if (server_ == 0) {
      // The descriptor is opened without O_CLOEXEC, so it survives execlp and its number can be
      // given to -displayfd.
      const int fd = ::open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int quiet = ::open("/dev/null", O_WRONLY);
      if (fd < 0 || quiet < 0) ::_exit(127);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      const std::string fdText = std::to_string(fd);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // 200 polls 50 ms apart allow about 10 seconds; the loop also ends early when server_ turns
    // negative.
    for (int i = 0; i < 200 && server_ > 0; ++i) {
      const std::string text = testing_support::ReadText(numberFile);
      // The newline marks a number written in full: "99\n" gives ":99", while a lone "9" is read
      // again on the next turn.
      if (!text.empty() && text.back() == '\n') return ":" + text.substr(0, text.size() - 1);
      // Reaping the ended child and forgetting its id ends the loop and keeps teardown from
      // signalling an id that may since belong to another process.
      if (::waitpid(server_, nullptr, WNOHANG) == server_) server_ = -1;  // it gave up
      ::usleep(50000);
    }
    return "";
  }

  static void SetUpTestSuite() {
    // Each attempt first stops a server left over from a timeout and uses a new file, so it cannot
    // read a number written by an earlier one.
    for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
      TearDownTestSuite();
      display_ = StartServer(files_.path() + "/display" + std::to_string(attempt));
    }
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }

  static void TearDownTestSuite() {
    // The guard matters because kill with 0 or -1 addresses whole groups of processes, not one
    // server.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    server_ = -1;
  }

  // body runs in a child with the window display on the private server.
  static RunResult InWindow(const std::vector<std::string>& extra,
                            const std::function<void()>& body) {
    std::vector<std::string> env = {"DISPLAY=" + display_,
                                    "DFKIT_VIDEO=",
                                    "DFKIT_KEYS=",
                                    "DFKIT_CAPTURE=",
                                    "DFKIT_MACHINE=",
                                    "SDL_VIDEODRIVER=",
                                    "ASAN_OPTIONS=detect_leaks=0"};  // leaks of the X libraries
    // The extra entries go last: a test may repeat a name from the list, as the script test does
    // with DFKIT_KEYS, and counts on the later value.
    env.insert(env.end(), extra.begin(), extra.end());
    return RunInChild(env, body);
  }

  static inline pid_t server_ = -1;
  static inline std::string display_;
  static inline testing_support::ScratchDir files_;
};

void PushKey(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// An empty poll prints "-", and each result is followed by a space, which is why the expected
// texts have one before the line end.
void PrintPolls(host::Video& v, int n) {
  for (int i = 0; i < n; ++i) {
    auto k = v.PollKey();
    if (k)
      std::printf("%d ", *k);
    else
      std::printf("- ");
  }
  std::printf("\n");
}

TEST_F(WindowTest, KeysArriveAsBiosCodes) {
  auto r = InWindow({}, [] {
    auto video = host::OpenVideo(host::ReadTestSettings());
    host::Video& v = *video;
    std::printf("available %d\n", v.DisplayAvailable());
    v.SetGraphicsMode();
    for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_ESCAPE, SDLK_RETURN,
                          SDLK_TAB, SDLK_F1, SDLK_F10, SDLK_F12, SDLK_HOME, SDLK_a})
      PushKey(k);  // a character key gives its code through its text, not here
    PushText("a");
    PushText("Z");
    PushText(" ");
    PushText("\xc3\xa9");  // beyond ASCII: not a byte the programs could have read
    // Eleven special keys and three ASCII texts make 14 codes; the 15th poll finds nothing, since
    // neither SDLK_a nor the two-byte text yields one.
    PrintPolls(v, 15);
    PushText("q");
    std::printf("wait %d\n", v.WaitKey());
    v.SetTextMode();
  });
  EXPECT_EQ(r.status, 0) << r.err;
  // Keys without a character come as the negated scan code, so Up, scan code 72, gives -72.
  EXPECT_EQ(r.out, "available 1\n-72 -80 -75 -77 27 13 9 -59 -68 -134 -71 97 90 32 - \nwait 113\n");
}

TEST_F(WindowTest, DiscardingThrowsAwayPendingKeysOnly) {
  auto r = InWindow({}, [] {
    auto video = host::OpenVideo(host::ReadTestSettings());
    host::Video& v = *video;
    v.SetGraphicsMode();
    PushText("1");
    PushText("2");
    PushText("3");
    v.DiscardKeys(2);
    PrintPolls(v, 2);
    v.DiscardKeys(34);  // more than are there
    PrintPolls(v, 1);
  });
  EXPECT_EQ(r.out, "51 - \n- \n");
}

TEST_F(WindowTest, ClosingTheWindowIsEscapeAndAKey) {
  auto r = InWindow({}, [] {
    auto video = host::OpenVideo(host::ReadTestSettings());
    host::Video& v = *video;
    v.SetGraphicsMode();
    // One close event answers both polls and the wait after them, so the request stays in force
    // rather than being used up.
    PushQuit();
    PrintPolls(v, 2);
    std::printf("wait %d\n", v.WaitKey());
    const auto start = std::chrono::steady_clock::now();
    // At about 70 retraces a second, 7000 would take some 100 seconds, so a time below 5 shows
    // that the wait ended early.
    v.WaitRetraces(7000);  // cut short: the program is to end
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("short %d\n", s < 5.0);
  });
  EXPECT_EQ(r.out, "27 27 \nwait 27\nshort 1\n");
}

// The script gives Up to the wait, one empty poll for +1, then x (120), and 27 once it has run
// out. The one WaitKey makes the one log line; the three polls add none.
TEST_F(WindowTest, ScriptIsTheKeyboardAndKeyWaitsCapture) {
  testing_support::ScratchDir dir;
  auto r = InWindow({"DFKIT_KEYS=up,+1,x", "DFKIT_CAPTURE=" + dir.path()}, [] {
    auto video = host::OpenVideo(host::ReadTestSettings());
    host::Video& v = *video;
    v.SetGraphicsMode();
    PushText("k");  // a real key is not taken while a script plays
    std::printf("wait %d\n", v.WaitKey());
    PrintPolls(v, 3);
  });
  EXPECT_EQ(r.out, "wait -72\n- 120 27 \n");
  EXPECT_EQ(testing_support::ReadText(dir / "log.txt"), "000001 retraces=0 idle=0\n");
}

// A screenshot of the program's window taken from outside, through the X server.
std::vector<uint8_t> Screenshot(const std::string& dir, int& width, int& height) {
  const std::string cmd = "xwd -silent -name window_test -out " + dir + "/shot.xwd && convert " +
                          dir + "/shot.xwd -depth 8 rgb:" + dir + "/shot.rgb && identify " +
                          "-format '%w %h' " + dir + "/shot.xwd > " + dir + "/size";
  if (std::system(cmd.c_str()) != 0) return {};
  std::FILE* f = std::fopen((dir + "/size").c_str(), "r");
  if (!f || std::fscanf(f, "%d %d", &width, &height) != 2) width = height = 0;
  if (f) std::fclose(f);
  return testing_support::ReadBytes(dir + "/shot.rgb");
}

TEST_F(WindowTest, AResizedWindowKeepsTheAspectWithBlackAround) {
  testing_support::ScratchDir dir;
  auto r = InWindow({}, [&] {
    host::SetProgramName("window_test");
    auto video = host::OpenVideo(host::ReadTestSettings());
    host::Video& v = *video;
    v.SetGraphicsMode();
    const uint8_t rgb[] = {0, 0, 0, 63, 0, 0, 0, 0, 63};
    host::SetPaletteRange(v.screen(), 0, 2, rgb, sizeof rgb);
    host::FillScreen(v.screen(), 1);                      // red
    host::FilledBox(v.screen(), 1, 2, 160, 0, 319, 199);  // right half blue
    SDL_Window* window = nullptr;
    for (uint32_t id = 1; id < 16 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
    if (window == nullptr) {
      std::printf("no window\n");
      return;
    }
    SDL_SetWindowSize(window, 1000, 600);
    // About 0.14 seconds of retraces, so that the new size can be handled and drawn before the
    // screenshot is taken.
    v.WaitRetraces(10);
    int w = 0, h = 0;
    const auto px = Screenshot(dir.path(), w, h);
    auto at = [&](int x, int y) {
      // Three bytes per pixel, row after row; a pixel beyond the data gives -1, which cannot match
      // an expected colour.
      const size_t i = (static_cast<size_t>(y) * w + x) * 3;
      return i + 2 < px.size() ? (px[i] << 16 | px[i + 1] << 8 | px[i + 2]) : -1;
    };
    // 1000x600 holds an 800x600 picture from x = 100 on.
    std::printf("%dx%d %06x %06x %06x %06x\n", w, h, at(50, 300), at(120, 10), at(880, 590),
                at(950, 300));
    v.SetTextMode();
    bool windowLeft = false;
    for (uint32_t id = 1; id < 16; ++id) windowLeft = windowLeft || SDL_GetWindowFromID(id);
    std::printf("text mode closes the window %d\n", !windowLeft);
  });
  EXPECT_EQ(r.out, "1000x600 000000 ff0000 0000ff 000000\ntext mode closes the window 1\n")
      << r.err;
}

// User and system time of this process; time spent asleep does not count, which is what lets the
// test tell sleeping from spinning.
double CpuSeconds() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Waiting takes its real time and sleeps through it: a check of behaviour (a lower
// bound and the processor left alone), not of speed.
TEST_F(WindowTest, RetracesAndIdleLoopsTakeTheirTimeAsleep) {
  auto r = InWindow({}, [] {
    auto video = host::OpenVideo(host::ReadTestSettings());
    host::Video& v = *video;
    v.SetGraphicsMode();
    const double cpu0 = CpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    // This first wait brings the program to a retrace, so the next measurement starts at a known
    // point of the period.
    v.WaitRetraces(1);  // to the next retrace
    auto t1 = std::chrono::steady_clock::now();
    v.WaitRetraces(35);
    auto t2 = std::chrono::steady_clock::now();
    v.IdleLoop(4000);
    auto t3 = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds() - cpu0;
    auto secs = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("%.6f %.6f %.6f %.6f %.6f\n", secs(t0, t1), secs(t1, t2), secs(t2, t3),
                secs(t0, t3), cpu);
  });
  double first = 0, retraces = 0, idle = 0, total = 0, cpu = 0;
  // All five numbers must be read, or the zeros set above would pass the upper bound on the first
  // wait.
  ASSERT_EQ(
      std::sscanf(r.out.c_str(), "%lf %lf %lf %lf %lf", &first, &retraces, &idle, &total, &cpu), 5)
      << r.out << r.err;
  EXPECT_LE(first, 1.0 / 70.086 + 0.05);
  // Just after a retrace, the 35th next one is at least 34 periods away.
  EXPECT_GE(retraces, 34 / 70.086);
  EXPECT_GE(idle, 4000 * 50e-6);
  EXPECT_LT(cpu, 0.5 * total) << "waits must sleep, not spin";
}

// It calls RunInChild directly, because InWindow would set DISPLAY. The 7000 retraces are still
// counted, though both waits together take under 5 seconds, and the poll gives 27 rather than
// nothing.
TEST_F(WindowTest, WithoutADisplayTheCardIsUnknownAndWaitsTakeNoTime) {
  auto r = RunInChild(
      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "DFKIT_VIDEO=", "DFKIT_KEYS=",
       "DFKIT_MACHINE="},
      [] {
        auto video = host::OpenVideo(host::ReadTestSettings());
        host::Video& v = *video;
        const host::MachineInfo m = host::QueryMachine(v.DisplayAvailable(), {});
        v.SetGraphicsMode();
        const auto start = std::chrono::steady_clock::now();
        v.WaitRetraces(7000);
        v.IdleLoop(2000000);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d %d %d %d %lld %d\n", v.DisplayAvailable(), m.cardRaw, m.videoKb, s < 5.0,
                    static_cast<long long>(v.RetracesWaited()), v.PollKey().value_or(0));
      });
  EXPECT_EQ(r.out, "0 0 0 1 7000 27\n") << r.err;
}

}  // namespace
