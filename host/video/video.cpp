/*
 * Chooses between the window and the headless display.
 */
#include "host/video/video.h"

#include <memory>

#include "host/video/display_base.h"

namespace host {

std::unique_ptr<Video> OpenVideo(const TestSettings& settings) {
  std::unique_ptr<Video> video;
  if (!settings.headless) video = OpenWindowDisplay(settings);
  // The flag is false for the fallback, which thus counts as not available.
  if (!video) video = std::make_unique<HeadlessDisplay>(settings, settings.headless);
  return video;
}

}  // namespace host
