// The PAC animation file as the player reads it, at absolute positions:
//   0   17 bytes  pacName, shown byte for byte
//   17  int16     frameCount
//   19  frame records, one after the other:
//         int16 slot (1..32), int16 offsetY, int16 frameHeight, int16 offsetX,
//         int16 frameWidth, int32 blockWords N, then 2N bytes of image block and
//         2 bytes that are not used; the next record starts 2N + 16 bytes further on
//   file length − 768: the palette, 256 × red, green, blue (6-bit levels)
// Bytes past the end of the file read as 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "player/player_state.h"

namespace player {

constexpr int64_t kFirstRecordOffset = 19;
constexpr int kPaletteBytes = 768;
constexpr int32_t kMaxBlockWords = 16382;  // keeps the data area within 32,767 bytes

// "7.PAC" for 7.
std::string PacFileName(int fileNumber);

// Opens the file and reads pacName and frameCount; false when it cannot be opened.
// Sets pacFileName.
bool OpenPac(Player& player, int fileNumber);

// The file's last 768 bytes. A file shorter than that stops the program with "Bad
// record number". Each stop here names the file on a second line.
std::array<uint8_t, kPaletteBytes> ReadPacPalette(const Player& player);

// Reads the frame record at the read position into its slot and the block buffer,
// advances the read position past it and returns the slot number. A slot outside
// 1..32 or a negative N stops the program with "Subscript out of range", an N above
// 16382 with "Illegal function call".
int readFrame(Player& player);

}  // namespace player
