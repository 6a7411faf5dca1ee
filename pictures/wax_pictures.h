// WAX and FME files to and from their pictures. Taking apart follows the frame walk:
// sequences, frames and cells are numbered in the order in which the walk first
// reaches them, so that cell 1 is the cell of FME number 1. Putting together lays the
// file out as the game's own files are:
//
//   WaxHeader | all Wax records | all Seq records | all Frame records | all cells
//
// each list in first-use order (actions in slot order, then the walk's order), every
// shared record or cell written once, compressed cells in the game's convention.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "pictures/sprite_pictures.h"

namespace pictures {

// The sprite of a WAX file; name is the file's name for messages. Throws BadInput when
// a record lies outside the file, a cell has another compression than 0 and 1, a side
// of 0 or more than 32767 pixels, or claims more pixels than its bytes can hold.
// cellOffsets, when given, receives the file offset of each cell.
SpritePictures UnpackWax(const host::ByteView& file, const std::string& name,
                         std::vector<int64_t>* cellOffsets = nullptr);
SpritePictures UnpackFme(const host::ByteView& file, const std::string& name);

// The cell at pCell as a picture (no palette set), for both kinds of file.
CellPicture UnpackCell(const host::ByteView& file, int64_t pCell, const std::string& name);

// The file's bytes. The sprite's indices must be in range (as the description reader
// makes sure).
std::vector<uint8_t> PackWax(const SpritePictures& sprite);

// What the caller does around each cell while a WAX is packed, so that a picture can
// be read only when its cell's turn comes and freed right after: then one picture at a
// time is held, and its memory holds the cells that follow.
struct CellHooks {
  // Before cell c is encoded: its picture is to be in sprite.cells[c].image.
  std::function<void(int32_t c)> load;
  // Once cell c is encoded: its pixels are not read again.
  std::function<void(int32_t c)> done;
  // Once every cell is encoded, before the frame records are made from sprite.frames
  // (whose insertion points may depend on the sizes of the cells' pictures).
  std::function<void()> cellsDone;
  // When given, each cell's bytes go here as soon as they are made, with their offset
  // in the file, rather than into the pieces: the pieces then hold only the records,
  // and the one buffer of the cells is used again for the next.
  std::function<void(int64_t offset, const std::vector<uint8_t>& bytes)> cellBytes;
};

// The same bytes in pieces, to be written one after the other: the header and all
// records, then each cell. The hooks, when given, may change sprite (through their own
// reference to it) as they describe.
std::vector<std::vector<uint8_t>> PackWaxPieces(const SpritePictures& sprite,
                                                const CellHooks& hooks = {});
std::vector<uint8_t> PackFme(const SpritePictures& sprite);

// The order in which PackWax writes each list: positions into actions, sequences,
// frames and cells, the ones that nothing reaches last, in list order.
struct PackOrder {
  std::vector<int32_t> actions, sequences, frames, cells;
  size_t reachedSequences = 0, reachedFrames = 0, reachedCells = 0;
};
PackOrder FirstUseOrder(const SpritePictures& sprite);

}  // namespace pictures
