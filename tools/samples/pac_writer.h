// Builds PAC animation files in memory for the tests, the demo and the benchmarks: a
// 17-byte name, a frame count, the frame records one after the other, and a 768-byte
// palette at the very end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace samples {

// An image block in the graphics kit's layout: width − 1, height − 1, then the pixels
// row by row, two to a word, low byte first (an odd count is padded with one 0 byte).
std::vector<uint16_t> ImageBlock(int width, int height, const std::vector<uint8_t>& pixels);
std::vector<uint16_t> SolidBlock(int width, int height, uint8_t colour);

struct PacRecord {
  int16_t slot = 1;
  int16_t offsetY = 0;
  int16_t frameHeight = 0;
  int16_t offsetX = 0;
  int16_t frameWidth = 0;
  std::optional<int32_t> blockWords;  // default: the size of block
  std::vector<uint16_t> block;
  uint16_t unused = 0;  // the 2 bytes behind the block that are read and not used
};

// A frame whose block, frameWidth and frameHeight agree: a width × height box of one
// colour.
PacRecord SolidFrame(int width, int height, uint8_t colour, int16_t slot = 1);

struct PacFile {
  std::string name = "SAMPLE";        // cut or padded with blanks to 17 bytes
  std::optional<int16_t> frameCount;  // default: the number of records
  std::vector<PacRecord> records;
  std::vector<uint8_t> trailer;  // bytes between the records and the palette
  std::vector<uint8_t> palette;  // 768 bytes; default SamplePalette()
};

std::vector<uint8_t> EncodePacRecord(const PacRecord& record);
std::vector<uint8_t> BuildPac(const PacFile& pac);

// An animation for the demo and the benchmarks: frames of a moving, growing pattern,
// sizes in 16..maxSide, odd and even, some with offsets for the grid pass.
PacFile GeneratePac(uint32_t seed, int frames, int maxSide = 96);

}  // namespace samples
