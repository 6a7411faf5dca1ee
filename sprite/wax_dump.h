// The structure dump of a WAX file, record by record in frame-walk order.
#pragma once

#include <optional>

#include "host/core/byte_reader.h"
#include "sprite/frame_walk.h"

namespace sprite {

// Prints the whole structure of the file and pauses before each record; a pause waits
// for a key only when standard input and standard output are both terminals. Returns the record
// that lies outside the file when the dump had to stop there; nothing of that record is printed.
std::optional<OutsideRecord> DumpWax(const host::ByteView& file);

}  // namespace sprite
