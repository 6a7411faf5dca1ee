#include <SDL.h>

#include <cstdlib>

#include "host/video/display_driver.h"

namespace host {
namespace {
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0;
}
}  // namespace

bool ChooseVideoDriver() {
  // Without an X or Wayland display SDL would settle for a driver that shows nothing.
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) return false;
  // With X alone, probing for Wayland first only prints a complaint on standard error.
  if (!IsSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

}  // namespace host
