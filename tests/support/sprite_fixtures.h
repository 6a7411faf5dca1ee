// Small WAX files for the tests of kestrum and tarnwick, and the helpers that look at
// what they leave in a directory.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "tools/samples/wax_writer.h"

namespace testing_support {

// n bytes that differ from their neighbours, starting from seed.
std::vector<uint8_t> Pattern(size_t n, int seed);

// One sequence with the given frame slots, in all 32 sequence slots of the action in
// actionSlot. Returns the sequence's offset.
int32_t AddSequenceAction(samples::WaxWriter& w, const std::array<int32_t, 32>& apFrame,
                          int actionSlot = 0);

// One action in slot 3, one sequence with frames in slots 0, 2 and 5: frame 1 has an
// uncompressed 10 × 20 cell (224 bytes with its header), frame 2 a compressed cell of
// size 300 (324 bytes), frame 3 shares frame 1's cell. The frames and the other records
// follow the cells, so that a copy that runs on past a cell shows. With oneFrame only
// frame 1 is in the sequence.
struct ThreeFrameWax {
  std::vector<uint8_t> bytes;
  int32_t raw, compressed, seq;
  std::array<int32_t, 32> frames;  // the sequence's slots
};
ThreeFrameWax MakeThreeFrameWax(bool oneFrame = false);

// Frame 1 (slot 1) has a cell with the given header and 16 body bytes, frame 2 (slot
// 4) an uncompressed 2 × 2 cell with the pixels 1 2 3 4.
struct OddCellWax {
  std::vector<uint8_t> bytes;
  int32_t odd, good;
};
OddCellWax MakeOddCellWax(const std::array<int32_t, 6>& oddHeader);

// The names in a directory.
std::set<std::string> Entries(const ScratchDir& dir);

}  // namespace testing_support
