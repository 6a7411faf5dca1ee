// A sprite or texture taken apart: the records of a WAX, FME or BM file with their
// links turned into indices into lists, and each cell as an indexed picture. This is
// what manifest.json and the PNG files of a dfpng directory hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/video/indexed_image.h"
#include "sprite/wax_records.h"

namespace pictures {

constexpr int32_t kEmpty = -1;       // an empty slot
constexpr int32_t kMaxSide = 32767;  // the largest picture side taken or written
constexpr int32_t kDefaultVersion = 0x00011000;

// A file or description that cannot be taken: the text names the file and the fault.
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Kind { kWax, kFme, kBm };
const char* KindName(Kind kind);  // "wax", "fme", "bm"

using Slots = std::array<int32_t, sprite::kSlots>;  // indices, kEmpty for an empty slot
Slots EmptySlots();

struct HeaderFields {  // WaxHeader, apWax as indices into actions
  int32_t version = kDefaultVersion;
  std::optional<int32_t> nSeqs, nFrames, nCells;  // nothing: the distinct records written
  int32_t xScale = 0, yScale = 0, extraLight = 0, pad4 = 0;
  Slots apWax = EmptySlots();
};

struct ActionFields {  // Wax, apSeq as indices into sequences
  int32_t worldWidth = 0, worldHeight = 0, frameRate = 0, nFrames = 0, pad2 = 0, pad3 = 0, pad4 = 0;
  Slots apSeq = EmptySlots();
};

struct SeqFields {  // Seq, apFrame as indices into frames
  int32_t pad1 = 0, pad2 = 0, pad3 = 0, pad4 = 0;
  Slots apFrame = EmptySlots();
};

struct FrameFields {  // Frame, pCell as an index into cells
  int32_t xShift = 0, yShift = 0, flip = 0, cell = 0, unitwidth = 0, unitheight = 0, pad3 = 0,
          pad4 = 0;
};

struct CellPicture {
  std::string png;           // the picture's file name in the directory
  host::IndexedImage image;  // indices are the pixels; row 0 is the cell's top row
  bool compressed = true;
  int32_t aOffsets = 0, pad1 = 0;
  // The picture's size when unpack wrote it, which the frames' insertion points were
  // set for; nothing when the description does not say.
  std::optional<int32_t> writtenWidth, writtenHeight;
};

struct TextureFields {  // the BM header fields that the picture does not give
  int32_t idemX = 0, idemY = 0;
  int32_t transparent = 0x36;  // 0x36 normal, 0x3E colour 0 see-through, 0x08 weapon
  int32_t dataSize = 0;
};

struct SpritePictures {
  Kind kind = Kind::kWax;
  HeaderFields header;                // WAX
  std::vector<ActionFields> actions;  // WAX
  std::vector<SeqFields> sequences;   // WAX
  std::vector<FrameFields> frames;    // WAX; FME: exactly one
  std::vector<CellPicture> cells;     // WAX; FME and BM: exactly one
  TextureFields texture;              // BM
  // The 256 colours unpack wrote the pictures with, entry 0 that of transparent pixels;
  // empty when the description records none.
  std::vector<host::Colour> palette;
};

// Pixels between the body order of a cell or texture (column after column from the
// left, each from the bottom row up) and a picture's rows from the top.
std::vector<uint8_t> BodyOrder(const host::IndexedImage& image);
void BodyOrderInto(const host::IndexedImage& image, std::vector<uint8_t>& body);
void BodyOrderTo(const host::IndexedImage& image, uint8_t* body);  // width × height bytes
void FillFromBodyOrder(host::IndexedImage& image, const uint8_t* body);

// The picture names dfpng writes: "cell-001.png", "frame-001.png".
std::string NumberedName(const char* stem, size_t number);

}  // namespace pictures
