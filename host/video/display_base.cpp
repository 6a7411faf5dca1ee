/*
 * Sets up the optional key script and captures from the test settings, and gives a display without
 * a window that merely counts retraces and idle loops, passing the totals to each capture.
 */
#include "host/video/display_base.h"

#include "host/core/console.h"

namespace host {

DisplayBase::DisplayBase(const TestSettings& s) {
  if (s.keys) script_ = std::make_unique<KeyScript>(*s.keys);
  if (!s.captureDir.empty()) capture_ = std::make_unique<ScreenCapture>(s.captureDir);
}

void DisplayBase::Capture() {
  if (capture_) capture_->Take(screen_, retraces_, idle_);
}

void HeadlessDisplay::SetGraphicsMode() {
  FillScreen(screen_, 0);
}

void HeadlessDisplay::SetTextMode() {
  ClearScreen();
}

void HeadlessDisplay::WaitRetraces(int32_t n) {
  if (n > 0) retraces_ += n;
}

void HeadlessDisplay::IdleLoop(int64_t n) {
  if (n > 0) idle_ += n;
}

int HeadlessDisplay::WaitKey() {
  // Captured before the key is taken, so the picture is the one the key answers.
  Capture();
  return Scripted() ? Script().NextForWait() : kKeyEscape;
}

std::optional<int> HeadlessDisplay::PollKey() {
  return Scripted() ? Script().NextForPoll() : std::optional<int>(kKeyEscape);
}

}  // namespace host
