/*
 * Builds the failure value for a missing display and leaves throwing to the caller.
 */
#include "sys2file/sys2file.h"

namespace sys2file {

host::Stop NoDisplay() {
  return host::Failure(
      "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one); "
      "DFKIT_VIDEO=headless runs without a window");
}

}  // namespace sys2file
