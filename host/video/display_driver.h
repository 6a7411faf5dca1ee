// Which SDL video driver the window display uses on this host, chosen before SDL
// starts (unless SDL_VIDEODRIVER names one).
#pragma once

namespace host {

// Tells SDL which driver to use; false when the host has no display to open a window on.
bool ChooseVideoDriver();

}  // namespace host
