// The graphics card, its display and the keyboard as the graphics programs see them.
// Each program opens one, from the settings it has read (host/video/test_settings.h):
//   DFKIT_VIDEO=headless   no window; retrace waits and idle loops take no real time
//   DFKIT_KEYS=k1,k2,...   a scripted keyboard (esc up down left right enter space tab
//                          f12, one character, or +N for N answers of "no key yet")
//   DFKIT_CAPTURE=DIR      DIR/000001.png ... and DIR/log.txt at each Capture()
// Without a window (SDL cannot open one) the display counts as not available and
// behaves as the headless one: it shows nothing, so its waits take no real time either.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/core/replace_file.h"
#include "host/video/screen.h"
#include "host/video/test_settings.h"

namespace host {

// Key codes as the BIOS delivers them to the programs: the character code for an
// ordinary key, minus the scan code for an extended key.
constexpr int kKeyEscape = 27;
constexpr int kKeyUp = -72;
constexpr int kKeyDown = -80;
constexpr int kKeyLeft = -75;
constexpr int kKeyRight = -77;
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyTab = 9;
constexpr int kKeyF12 = -134;

class Video {
 public:
  virtual ~Video() = default;

  Screen& screen() { return screen_; }

  // Whether a display can be shown (headless counts as available).
  virtual bool DisplayAvailable() = 0;

  // BIOS mode 13h: a black 320×200 screen, the window opened.
  virtual void SetGraphicsMode() = 0;
  // BIOS mode 3: the window closed; the text screen cleared (terminal only).
  virtual void SetTextMode() = 0;

  // Waits n vertical retraces (n ≤ 0 returns at once); shows the framebuffer. In the
  // window a retrace begins every 1/70.086 s, counted from the opening of the display,
  // so the wait ends at the nth retrace to come; the program sleeps meanwhile.
  virtual void WaitRetraces(int32_t n) = 0;
  // Runs n iterations of the idle loop, a fixed time each (n ≤ 0 returns at once): 50 µs
  // in the window, so that 20000 make a second; shows the framebuffer first.
  virtual void IdleLoop(int64_t n) = 0;

  // Waits for a key (quilp): shows the screen, makes a capture, then blocks until a key
  // arrives and returns its code. Closing the window gives Escape.
  virtual int WaitKey() = 0;
  // Tests for a key without waiting (dorven): the key is consumed. Closing the window
  // counts as a key (Escape), and cuts a retrace wait or idle loop short.
  virtual std::optional<int> PollKey() = 0;
  // Throws away up to n pending keys; takes no token of a key script.
  virtual void DiscardKeys(int n) = 0;

  // A capture point: writes the screen when DFKIT_CAPTURE is set.
  virtual void Capture() = 0;

  int64_t RetracesWaited() const { return retraces_; }
  int64_t IdleIterations() const { return idle_; }

 protected:
  Screen screen_;
  int64_t retraces_ = 0;
  int64_t idle_ = 0;
};

// The display the settings ask for: headless, or the SDL window. When no window can be
// opened, a stand-in that shows nothing and counts as not available. Opening the window
// display registers an exit hook that closes the window at every way out.
std::unique_ptr<Video> OpenVideo(const TestSettings& settings);

// Writes the screen as a 320×200 8-bit indexed PNG with the DAC expanded to 8 bits as
// its palette; the system's reason when the file cannot be written.
FileResult WriteScreenPng(const Screen& screen, const std::string& path);
// The same, but only under a name that no file has yet: std::errc::file_exists when
// one came to stand there meanwhile, which is then left as it was.
FileResult WriteNewScreenPng(const Screen& screen, const std::string& path);

}  // namespace host
