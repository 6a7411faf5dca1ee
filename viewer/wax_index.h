// Start-up indexing of a WAX file: the in-memory copy of its first 32000 bytes and the
// walk over it that lists the frames to show, in display order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "viewer/viewer_state.h"

namespace viewer {

// fileLongs: entry k (element k - 1) is the long at byte offset 4(k - 1) of the first
// 32000 bytes; bytes missing from a shorter file read as 0, and entries 8001 to 16192
// are 0.
std::vector<int32_t> LoadFileLongs(const host::ByteView& firstBytes);

// Fills the indexing tables of state from fileLongs. False when a table limit is
// exceeded: an nFrames of 0 or less, a sequence or frame list longer than nFrames + 1,
// or a record offset whose entries lie outside 1 to 16192. The program then stops with
// "Subscript out of range"; limit, when given, receives which limit it was.
bool IndexWax(QuilpState& state, const std::vector<int32_t>& fileLongs,
              std::string* limit = nullptr);

}  // namespace viewer
