// Drawing one cell of the WAX file centred on the screen, as the display loop does on
// every pass: the header read again from the file, then its pixels plotted one by one.
#pragma once

#include <cstdint>

#include "host/core/dos_files.h"
#include "host/video/screen.h"
#include "viewer/viewer_state.h"

namespace viewer {

// The cell header at pCell as the display keeps it (bytes past the end of the file
// read as 0).
CellEntry ReadCellEntry(const host::InFile& wax, int64_t pCell);

// Draws the cell at pCell: raw when its compression is 0, compressed otherwise. Raw
// cells fill x originX + 1 .. originX + width and y originY + 1 .. originY + height;
// compressed columns go up from row originY, and their transparent runs leave the
// screen as it is. Returns the header read. A pCell before the start of the file
// stops the program with "Bad record number".
CellEntry DrawCell(host::Screen& screen, const host::InFile& wax, int64_t pCell);

}  // namespace viewer
