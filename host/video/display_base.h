// What both displays share: the scripted keyboard and the captures.
#pragma once

#include <memory>
#include <optional>

#include "host/video/key_script.h"
#include "host/video/screen_capture.h"
#include "host/video/test_settings.h"
#include "host/video/video.h"

namespace host {

class DisplayBase : public Video {
 public:
  // The key script and the captures the settings ask for.
  explicit DisplayBase(const TestSettings& settings);

  void Capture() override;

 protected:
  bool Scripted() const { return script_ != nullptr; }
  KeyScript& Script() { return *script_; }

 private:
  std::unique_ptr<KeyScript> script_;
  std::unique_ptr<ScreenCapture> capture_;
};

// No window: the headless display (available), or the stand-in when no window can be
// opened (not available). Neither takes real time; without a key script every read
// answers Escape, as there is no keyboard to read.
class HeadlessDisplay : public DisplayBase {
 public:
  HeadlessDisplay(const TestSettings& settings, bool available)
      : DisplayBase(settings), available_(available) {}

  bool DisplayAvailable() override { return available_; }
  void SetGraphicsMode() override;
  void SetTextMode() override;
  void WaitRetraces(int32_t n) override;
  void IdleLoop(int64_t n) override;
  int WaitKey() override;
  std::optional<int> PollKey() override;
  void DiscardKeys(int) override {}

 private:
  bool available_;
};

// The SDL window, or nothing when SDL cannot reach a display.
std::unique_ptr<Video> OpenWindowDisplay(const TestSettings& settings);

}  // namespace host
