#include "pictures/wax_pictures.h"

#include <algorithm>
#include <map>

#include "sprite/cell_decode.h"
#include "sprite/cell_encode.h"
#include "sprite/cell_span.h"
#include "sprite/frame_walk.h"

namespace pictures {
namespace {

// A compressed cell holds at most 127 rows per byte of its column data; a claim far
// beyond that is a damaged header, not a picture, and is refused before any pixel is
// allocated.
constexpr int64_t kRowsPerByte = 128;

// Pixels in the body's order, column after column, each from the bottom row up.
struct BodyPlot : sprite::PixelSink {
  // Starts as all zeros, so a pixel that the decoder does not plot keeps index 0.
  std::vector<uint8_t> body;
  size_t height;
  BodyPlot(int32_t w, int32_t h)
      : body(static_cast<size_t>(w) * static_cast<size_t>(h), 0), height(static_cast<size_t>(h)) {}
  void Plot(int32_t column, int32_t row, uint8_t colour) override {
    // With height 3, column 1 and row 2 give 1 * 3 + 2 = 5, the top pixel of the second column.
    body[static_cast<size_t>(column) * height + static_cast<size_t>(row)] = colour;
  }
};

std::string At(int64_t offset) {
  return " at offset " + std::to_string(offset);
}

// Index of the record at offset in a first-reach numbering.
int32_t Number(std::map<int32_t, int32_t>& numbers, std::vector<int32_t>& order, int32_t offset) {
  // try_emplace leaves an entry that exists alone, so a shared record keeps its first number:
  // offsets 500, 900, 500 give 0, 1, 0, and order holds 500, 900.
  auto [it, added] = numbers.try_emplace(offset, static_cast<int32_t>(order.size()));
  if (added) order.push_back(offset);
  return it->second;
}

}  // namespace

CellPicture UnpackCell(const host::ByteView& file, int64_t pCell, const std::string& name) {
  const sprite::CellSpan span = sprite::CellSpanAt(file, pCell);
  const std::string where = name + ": the cell" + At(pCell);
  if (span.status == sprite::CellSpan::Status::kHeaderOutside)
    throw BadInput(where + " lies outside the file");
  if (span.status == sprite::CellSpan::Status::kNoBodySize)
    throw BadInput(name + ": " + sprite::DescribeNoBodySize(span, pCell));
  const sprite::Cell& cell = span.cell;
  if (cell.width < 1 || cell.height < 1 || cell.width > kMaxSide || cell.height > kMaxSide)
    throw BadInput(where + " is " + std::to_string(cell.width) + " x " +
                   std::to_string(cell.height) + " pixels; a picture takes 1 to " +
                   std::to_string(kMaxSide) + " either way");
  const int64_t pixels = int64_t{cell.width} * cell.height;
  const int64_t inFile = static_cast<int64_t>(file.size()) - pCell - sprite::Cell::kSize;
  if (cell.compression == 0 && pixels > inFile)
    throw BadInput(where + " needs " + std::to_string(pixels) + " bytes of pixels; the file ends " +
                   std::to_string(inFile) + " bytes after its header");
  if (cell.compression == 1 && pixels > kRowsPerByte * std::max<int64_t>(span.length, 1))
    throw BadInput(where + " claims " + std::to_string(cell.width) + " x " +
                   std::to_string(cell.height) + " pixels, more than its " +
                   std::to_string(span.length) + " bytes can hold");
  // A compressed cell cut short by the end of the file is a record outside the file:
  // its picture would hold columns that are not there.
  if (span.status == sprite::CellSpan::Status::kCutAtEnd)
    throw BadInput(where + " runs past the end of the file: its header and size " +
                   std::to_string(cell.size) + " reach " + std::to_string(span.missing) +
                   " bytes beyond it");
  const int64_t table = int64_t{4} * cell.width;
  if (cell.compression == 1 && table > inFile)
    throw BadInput(where + " runs past the end of the file: its column table of " +
                   std::to_string(table) + " bytes reaches " + std::to_string(table - inFile) +
                   " bytes beyond it");
  CellPicture out;
  out.image = host::IndexedImage(cell.width, cell.height);
  out.compressed = cell.compression == 1;
  out.aOffsets = cell.aOffsets;
  out.pad1 = cell.pad1;
  out.writtenWidth = cell.width;
  out.writtenHeight = cell.height;
  BodyPlot plot(cell.width, cell.height);
  sprite::DecodeCellAt(file, pCell, plot);
  FillFromBodyOrder(out.image, plot.body.data());
  return out;
}

// Offsets are appended to cellOffsets without clearing it; given an empty list, entry c belongs to
// sprite.cells[c].
SpritePictures UnpackWax(const host::ByteView& file, const std::string& name,
                         std::vector<int64_t>* cellOffsets) {
  // Each callback numbers the children its record links to and grows their list, so a child's
  // place exists before the walk reports that child. This relies on the walk reporting a parent
  // before its children.
  struct Collector : sprite::FrameWalkVisitor {
    SpritePictures sprite;
    std::map<int32_t, int32_t> actionNo, seqNo, frameNo, cellNo;
    std::vector<int32_t> actionAt, seqAt, frameAt, cellAt;
    // Sequence and VisitFrame are not told their record's offset; EnterSeq and EnterFrame leave it
    // here for them to look up the number.
    int32_t seqOffset = 0, frameOffset = 0;
    void Header(const sprite::WaxHeader& h) override {
      HeaderFields& f = sprite.header;
      f.version = h.version;
      f.nSeqs = h.nSeqs;
      f.nFrames = h.nFrames;
      f.nCells = h.nCells;
      f.xScale = h.xScale;
      f.yScale = h.yScale;
      f.extraLight = h.extraLight;
      f.pad4 = h.pad4;
      // Offset 0 marks an empty slot, which keeps kEmpty. Two slots with the same offset get the
      // same action index.
      for (int a = 0; a < sprite::kSlots; ++a)
        if (h.apWax[a] != 0) f.apWax[a] = Number(actionNo, actionAt, h.apWax[a]);
      sprite.actions.resize(actionAt.size());
    }
    void Action(int slot, const sprite::Wax& w) override {
      // An action shared by several slots has one place here; filling it again gives the same
      // values, as its links are already numbered.
      ActionFields& a = sprite.actions[sprite.header.apWax[slot]];
      a = {w.worldWidth, w.worldHeight, w.frameRate, w.nFrames,
           w.pad2,       w.pad3,        w.pad4,      EmptySlots()};
      for (int s = 0; s < sprite::kSlots; ++s)
        if (w.apSeq[s] != 0) a.apSeq[s] = Number(seqNo, seqAt, w.apSeq[s]);
      sprite.sequences.resize(seqAt.size());
    }
    void EnterSeq(int, int32_t offset) override { seqOffset = offset; }
    void Sequence(int, const sprite::Seq& q) override {
      // at() throws if the offset was never numbered by Action, rather than adding a new entry as
      // [] would.
      SeqFields& s = sprite.sequences[seqNo.at(seqOffset)];
      s = {q.pad1, q.pad2, q.pad3, q.pad4, EmptySlots()};
      for (int f = 0; f < sprite::kSlots; ++f)
        if (q.apFrame[f] != 0) s.apFrame[f] = Number(frameNo, frameAt, q.apFrame[f]);
      sprite.frames.resize(frameAt.size());
    }
    void EnterFrame(int, int32_t offset) override { frameOffset = offset; }
    bool VisitFrame(int, int, const sprite::Frame& r) override {
      // Cells are only numbered here, not decoded, so a cell used by many frames is unpacked once.
      // Unlike the slots, pCell has no empty value.
      sprite.frames[frameNo.at(frameOffset)] = {
          r.xShift,    r.yShift,     r.flip, Number(cellNo, cellAt, r.pCell),
          r.unitwidth, r.unitheight, r.pad3, r.pad4};
      return true;
    }
  } walk;
  const sprite::WalkResult result = sprite::WalkFrames(file, walk);
  // Tested before any cell is unpacked, so a walk that met a record outside the file yields no
  // partial sprite.
  if (result.outside) throw BadInput(name + ": " + sprite::DescribeOutside(*result.outside));
  SpritePictures sprite = std::move(walk.sprite);
  sprite.kind = Kind::kWax;
  for (size_t c = 0; c < walk.cellAt.size(); ++c) {
    sprite.cells.push_back(UnpackCell(file, walk.cellAt[c], name));
    sprite.cells.back().png = NumberedName("cell", c + 1);
    if (cellOffsets) cellOffsets->push_back(walk.cellAt[c]);
  }
  return sprite;
}

SpritePictures UnpackFme(const host::ByteView& file, const std::string& name) {
  auto frame = sprite::ReadFrame(file, 0);
  if (!frame) throw BadInput(name + ": the Frame record at offset 0 lies outside the file");
  SpritePictures sprite;
  sprite.kind = Kind::kFme;
  // The only cell has index 0; the file's own pCell is used just below to find it and is not kept.
  sprite.frames.push_back({frame->xShift, frame->yShift, frame->flip, 0, frame->unitwidth,
                           frame->unitheight, frame->pad3, frame->pad4});
  sprite.cells.push_back(UnpackCell(file, frame->pCell, name));
  sprite.cells.back().png = NumberedName("cell", 1);
  return sprite;
}

// Goes depth first from the header's slots. Slots holding actions 1, 0, 1 list the actions as 1,
// 0. In the end each list holds every index of its kind exactly once.
PackOrder FirstUseOrder(const SpritePictures& sprite) {
  PackOrder order;
  std::vector<bool> action(sprite.actions.size()), seq(sprite.sequences.size()),
      frame(sprite.frames.size()), cell(sprite.cells.size());
  auto use = [](std::vector<bool>& seen, std::vector<int32_t>& list, int32_t i) {
    // The test for kEmpty must come first, since -1 cannot index seen.
    if (i == kEmpty || seen[i]) return false;
    seen[i] = true;
    list.push_back(i);
    return true;
  };
  for (int32_t a : sprite.header.apWax) {
    // A repeated action is skipped with all below it, as its sequences, frames and cells were
    // listed the first time.
    if (!use(action, order.actions, a)) continue;
    for (int32_t s : sprite.actions[a].apSeq) {
      if (!use(seq, order.sequences, s)) continue;
      for (int32_t f : sprite.sequences[s].apFrame)
        if (use(frame, order.frames, f)) use(cell, order.cells, sprite.frames[f].cell);
    }
  }
  // Taken before the unreached records are added, so these counts are also the positions where the
  // unreached ones start.
  order.reachedSequences = order.sequences.size();
  order.reachedFrames = order.frames.size();
  order.reachedCells = order.cells.size();
  auto rest = [](std::vector<bool>& seen, std::vector<int32_t>& list) {
    for (size_t i = 0; i < seen.size(); ++i)
      if (!seen[i]) list.push_back(static_cast<int32_t>(i));
  };
  rest(action, order.actions);
  rest(seq, order.sequences);
  rest(frame, order.frames);
  rest(cell, order.cells);
  return order;
}

namespace {

// Appends the cell to out; body is scratch space for a compressed cell's pixels in the
// body's order (a raw cell's go straight into out).
void PackCell(const CellPicture& cell, std::vector<uint8_t>& body, std::vector<uint8_t>& out) {
  const sprite::Cell fields{cell.image.width, cell.image.height, cell.compressed ? 1 : 0, 0,
                            cell.aOffsets,    cell.pad1};
  if (!cell.compressed) {
    // A negative side counts as 0 instead of wrapping to a huge size. A picture whose pixel count
    // does not match its sides is refused before BodyOrderTo writes into the room.
    const size_t pixels = static_cast<size_t>(std::max(fields.width, 0)) *
                          static_cast<size_t>(std::max(fields.height, 0));
    uint8_t* room = cell.image.pixels.size() == pixels ? sprite::AppendRawCellRoom(fields, out)
                                                       : nullptr;
    if (!room) throw BadInput(cell.png + ": the cell cannot be encoded");
    BodyOrderTo(cell.image, room);
    return;
  }
  BodyOrderInto(cell.image, body);
  if (!sprite::AppendCell(fields, body, out))
    throw BadInput(cell.png + ": the cell cannot be encoded");
}

// Room for the cells: raw ones exactly, compressed ones at worst a control byte for
// every 127 pixels more.
size_t CellRoom(const CellPicture& cell) {
  const size_t pixels = cell.image.pixels.size();
  // A 64 x 64 cell reserves 256 + 4096 + 32 + 128 = 4512 bytes besides its header. This only saves
  // reallocations; the vector can still grow.
  return sprite::Cell::kSize + 4 * static_cast<size_t>(cell.image.width) + pixels + pixels / 127 +
         2 * static_cast<size_t>(cell.image.width);
}

void PutLongs(std::vector<uint8_t>& out, std::initializer_list<int32_t> longs) {
  for (int32_t v : longs) host::PutI32(out, v);
}

}  // namespace

std::vector<std::vector<uint8_t>> PackWaxPieces(const SpritePictures& sprite,
                                                const CellHooks& hooks) {
  const PackOrder order = FirstUseOrder(sprite);
  std::vector<int32_t> actionAt(sprite.actions.size()), seqAt(sprite.sequences.size()),
      frameAt(sprite.frames.size()), cellAt(sprite.cells.size());
  // All record offsets are settled before the first byte is written, because the records link
  // forward to ones that come later in the file.
  int64_t at = sprite::WaxHeader::kSize;
  for (int32_t a : order.actions) actionAt[a] = static_cast<int32_t>(at), at += sprite::Wax::kSize;
  for (int32_t s : order.sequences) seqAt[s] = static_cast<int32_t>(at), at += sprite::Seq::kSize;
  for (int32_t f : order.frames) frameAt[f] = static_cast<int32_t>(at), at += sprite::Frame::kSize;
  // The reverse of unpacking: an empty slot is written as offset 0.
  auto link = [](const std::vector<int32_t>& offsets, int32_t i) {
    return i == kEmpty ? 0 : offsets[i];
  };
  std::vector<std::vector<uint8_t>> pieces(1);
  std::vector<uint8_t>& out = pieces[0];
  out.reserve(static_cast<size_t>(at));
  const HeaderFields& h = sprite.header;
  // Counts left out are those of the distinct records written.
  PutLongs(out, {h.version, h.nSeqs.value_or(static_cast<int32_t>(order.sequences.size())),
                 h.nFrames.value_or(static_cast<int32_t>(order.frames.size())),
                 h.nCells.value_or(static_cast<int32_t>(order.cells.size())), h.xScale, h.yScale,
                 h.extraLight, h.pad4});
  for (int32_t a : h.apWax) host::PutI32(out, link(actionAt, a));
  for (int32_t a : order.actions) {
    const ActionFields& w = sprite.actions[a];
    PutLongs(out, {w.worldWidth, w.worldHeight, w.frameRate, w.nFrames, w.pad2, w.pad3, w.pad4});
    for (int32_t s : w.apSeq) host::PutI32(out, link(seqAt, s));
  }
  for (int32_t s : order.sequences) {
    const SeqFields& q = sprite.sequences[s];
    PutLongs(out, {q.pad1, q.pad2, q.pad3, q.pad4});
    for (int32_t f : q.apFrame) host::PutI32(out, link(frameAt, f));
  }
  // The frames' room first; their records are made once the cells are written, which
  // gives the cells' offsets (and, to the hooks, the sizes of their pictures).
  const size_t framesAt = out.size();
  // The room counts towards size, so the first cell's offset lies right behind the last frame
  // record.
  out.resize(framesAt + sprite::Frame::kSize * order.frames.size());
  std::vector<uint8_t> body, handedOver;
  size_t size = out.size();
  for (int32_t c : order.cells) {
    // Must run before CellRoom and PackCell, which both read the picture.
    if (hooks.load) hooks.load(c);
    cellAt[c] = static_cast<int32_t>(size);
    // With cellBytes set, one buffer serves all cells and keeps its capacity through clear();
    // otherwise each cell gets a piece of its own.
    std::vector<uint8_t>& piece = hooks.cellBytes ? handedOver : pieces.emplace_back();
    piece.clear();
    piece.reserve(CellRoom(sprite.cells[c]));
    PackCell(sprite.cells[c], body, piece);
    if (hooks.done) hooks.done(c);
    if (hooks.cellBytes) hooks.cellBytes(static_cast<int64_t>(size), piece);
    size += piece.size();
    // Checked after every cell, so the next cell's offset fits the int32_t cast above.
    if (size > static_cast<size_t>(INT32_MAX))
      throw BadInput("the sprite would be larger than 2 GiB, which offsets cannot reach");
  }
  if (hooks.cellsDone) hooks.cellsDone();
  // Taken afresh because emplace_back may have moved the pieces, which leaves the reference out
  // invalid.
  std::vector<uint8_t>& records = pieces[0];
  // Drops the placeholder bytes; the loop then appends one record per frame, filling exactly the
  // room the cells' offsets allowed for.
  records.resize(framesAt);
  for (int32_t f : order.frames) {
    const FrameFields& r = sprite.frames[f];
    PutLongs(records, {r.xShift, r.yShift, r.flip, cellAt[r.cell], r.unitwidth, r.unitheight,
                       r.pad3, r.pad4});
  }
  return pieces;
}

// Without hooks the pieces hold the whole file, so joining them in order is enough.
std::vector<uint8_t> PackWax(const SpritePictures& sprite) {
  std::vector<std::vector<uint8_t>> pieces = PackWaxPieces(sprite);
  size_t size = 0;
  for (const auto& piece : pieces) size += piece.size();
  std::vector<uint8_t> out;
  out.reserve(size);
  for (const auto& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

std::vector<uint8_t> PackFme(const SpritePictures& sprite) {
  // at() throws when the sprite has no frame. The frame's cell index is not used: the cell is
  // always the first, right behind the Frame record.
  const FrameFields& r = sprite.frames.at(0);
  std::vector<uint8_t> out;
  PutLongs(out, {r.xShift, r.yShift, r.flip, sprite::Frame::kSize, r.unitwidth, r.unitheight,
                 r.pad3, r.pad4});
  std::vector<uint8_t> body;
  PackCell(sprite.cells.at(0), body, out);
  return out;
}

}  // namespace pictures
