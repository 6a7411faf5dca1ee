// The palette of the DF level a mission replaces, a PAL file: 768 bytes, the red, green
// and blue of entries 0 to 255 in the display's 6-bit levels 0 to 63.
#pragma once

#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/video/indexed_image.h"

namespace wadlevel {

// The 256 colours widened to 8 bits. Throws pictures::BadInput naming the file when it
// is not 768 bytes long or holds a level above 63 (an 8-bit palette, such as a WAD's
// PLAYPAL, given by mistake).
std::vector<host::Colour> ReadLevelPalette(const host::ByteView& file, const std::string& name);

}  // namespace wadlevel
