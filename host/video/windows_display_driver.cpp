#include "host/video/display_driver.h"

namespace host {

// Windows has one display driver, and every session has a desktop to show a window on.
bool ChooseVideoDriver() {
  return true;
}

}  // namespace host
