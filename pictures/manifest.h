// manifest.json, the description of a dfpng directory: everything of a sprite or
// texture but its pixels. Pretty-printed with the keys in record order, so that two
// descriptions diff readably:
//
//   {"kind": "wax",
//    "header": {"version", "nSeqs", "nFrames", "nCells", "xScale", "yScale",
//               "extraLight", "pad4", "apWax": [action index or null, ...]},
//    "actions": [{"worldWidth", ..., "pad4", "apSeq": [sequence index or null, ...]}],
//    "sequences": [{"pad1", ..., "pad4", "apFrame": [frame index or null, ...]}],
//    "frames": [{"xShift", "yShift", "flip", "cell": index, "unitwidth", ...}],
//    "cells": [{"png": "cell-001.png", "compressed": true, "aOffsets", "pad1",
//               "width", "height" (the picture's size as unpack wrote it)}]}
//   {"kind": "fme", "frame": {... as a frame, without "cell"}, "cell": {...}}
//   {"kind": "bm", "texture": {"png", "idemX", "idemY", "transparent", "dataSize"}}
//
// and after them, for every kind, "palette": the 256 colours ("#rrggbb") unpack wrote
// the pictures with, sixteen a line.
//
// Slot lists hold up to 32 entries; missing trailing slots are empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/sprite_pictures.h"

namespace pictures {

std::string WriteManifest(const SpritePictures& sprite);

// The description read from text, the cells' pictures not yet loaded. Fields with a
// sound default may be left out: pads, unitwidth, unitheight, flip, extraLight and a
// Wax's nFrames 0, version 0x00011000, the header's counts the distinct records
// written, compressed true, a BM's idemX and idemY its size, Transparent 0x36.
// Throws BadInput "NAME: JSON-PATH: problem" for invalid JSON, a missing or unknown
// field, a value out of range and an index of a missing record.
struct Manifest {
  SpritePictures sprite;
  // Per frame: xShift and yShift left out, to be set from the cell's size once its
  // picture is loaded (-width/2 and -height: the centre of the bottom row).
  std::vector<std::array<bool, 2>> defaultShift;
};
Manifest ReadManifest(std::string_view text, const std::string& name);

// Sets the left-out insertion points of the frames from their cells' pictures.
void ApplyDefaultShifts(Manifest& manifest);

// The frames whose insertion points were given although their cell's picture is no
// longer the size the description records for it, one text each ("frames[3]: xShift -10
// and yShift -30 were kept, but ..."), for a warning that they were kept.
std::vector<std::string> KeptShifts(const Manifest& manifest);

}  // namespace pictures
