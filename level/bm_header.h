// What the level checks need of a BM texture: its 32-byte header (the layout is in
// pictures/bm_texture.h), read through the bounds-checked reader. Pixels are never
// decoded here; a plain BM's pixels must lie inside the file. A multiple BM (SizeX 1,
// SizeY not 1: an animated texture or a switch) and a compressed BM are taken on their
// header alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/core/byte_reader.h"

namespace level {

struct BmHeader {
  int sizeX = 0, sizeY = 0;
  int compressed = 0;
  bool multiple = false;
};

// Nothing when the file is not a BM that the game can take; why then says what is
// wrong, as a phrase.
std::optional<BmHeader> ReadBmHeader(host::ByteView file, std::string* why);

// True for 1, 2, 4, 8 ...: the heights of wall textures that the game draws.
bool IsPowerOfTwo(int n);

}  // namespace level
