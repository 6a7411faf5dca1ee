// The interactive loop of quilp: one frame at a time, the two text lines, the keys.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/dos_files.h"
#include "host/video/screen.h"
#include "host/video/video.h"
#include "viewer/viewer_state.h"

namespace viewer {

// "Frame " + the frame number + " of " + nFrames + two blanks; each number with one
// leading blank where its sign would stand.
std::string FrameLine(int32_t frame, int32_t nFrames);

// One pass's drawing: the lower line "Viewing " + waxName, the cell of currentFrame,
// then the upper line, which is drawn last and so covers a tall cell.
void DrawPass(QuilpState& state, host::Screen& screen, const host::InFile& wax);

// What a key does: false for Escape; Up and Down clear the screen and step with
// wrap-around; any other key leaves the screen for the next pass to draw over.
bool ActOnKey(QuilpState& state, host::Screen& screen, int key);

// Sets the graphics mode and the palette, then draws and waits for keys until Escape.
// F12 also saves the screen as the next free QUILPnnn.PNG in the current directory.
void RunDisplayLoop(QuilpState& state, host::Video& video);

}  // namespace viewer
