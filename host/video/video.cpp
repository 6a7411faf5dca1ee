#include "host/video/video.h"

#include <memory>

#include "host/video/display_base.h"
#include "host/video/test_settings.h"

namespace host {

Video& Video::Instance() {
  // Made once and never destroyed: exit hooks close the window, and no destructor
  // must touch SDL after that.
  static Video* const instance = [] {
    std::unique_ptr<Video> video;
    if (!Settings().headless) video = OpenWindowDisplay();
    if (!video) video = std::make_unique<HeadlessDisplay>(Settings().headless);
    return video.release();
  }();
  return *instance;
}

}  // namespace host
