// BM textures, the game's wall, floor and sky pictures. Little-endian:
//
//   0   "BM " and the byte 0x1E
//   4   SizeX, SizeY, idemX, idemY        16 bits each
//   12  Transparent                       byte: 0x36 normal, 0x3E colour 0 see-through,
//                                         0x08 weapon
//   13  logSizeY                          byte: log2 of SizeY, 0 for weapons
//   14  Compressed                        16 bits, 0 none
//   16  DataSize                          32 bits, unused when not compressed
//   20  12 pad bytes
//   32  SizeX × SizeY pixel bytes, column by column from the left, each bottom-up
//
// Only plain BMs are taken: a compressed BM and a multiple BM (SizeX 1 and SizeY not
// 1, the animated textures and switches) are recognised and refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "pictures/sprite_pictures.h"

namespace pictures {

constexpr int kBmHeaderSize = 32;
constexpr int32_t kWeaponTransparent = 0x08;

// The texture of a plain BM file; name is the file's name for messages. Throws
// BadInput for another kind of file, one whose pixels lie outside it, a compressed or
// a multiple BM.
SpritePictures UnpackBm(const host::ByteView& file, const std::string& name);

// The file's bytes; logSizeY is computed from the picture's height (0 for a weapon).
std::vector<uint8_t> PackBm(const SpritePictures& texture);

// log2 of height rounded down, 0 for a weapon.
int LogSizeY(int32_t height, int32_t transparent);

}  // namespace pictures
