// Names of the files that the graphics programs look for in the current directory.
#pragma once

namespace host {

// The palette of quilp and dorven: 768 bytes, 256 colours of three 6-bit levels.
inline constexpr char kPaletteFileName[] = "BEMYPAL.PAL";

}  // namespace host
