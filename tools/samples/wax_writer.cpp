/*
 * Builds WAX and FME images in a growing byte vector and generates pseudo-random sprites from a
 * seed. Each Add call appends its record and returns the offset where it starts, which other
 * records then store as their link, with 0 for no link. Records can be written targets first, as
 * GenerateWax mostly does, or with empty links that are overwritten once the targets exist, as
 * GenerateGameWax does. Both generators also count the frames that the actions reach through their
 * sequences, and hand that number back beside the bytes.
 */
#include "tools/samples/wax_writer.h"

#include <algorithm>
#include <random>

#include "host/core/byte_reader.h"
#include "sprite/cell_encode.h"

namespace samples {

// Eight header longs (32 bytes) and 32 action slots of 4 bytes make 160, so no record ever has
// offset 0 and 0 can mean an empty link.
WaxWriter::WaxWriter() : bytes_(160, 0) {}

// The index is not checked: 8 and above would land in the action slots.
void WaxWriter::SetHeaderField(int index, int32_t value) {
  host::StoreU32(bytes_.data() + 4 * index, static_cast<uint32_t>(value));
}

// The slots begin after the eight header longs, so slot 3 is at byte 44. Only 0 to 31 stay inside
// the header; slot 32 would overwrite the first record.
void WaxWriter::SetAction(int slot, int32_t waxOffset) {
  host::StoreU32(bytes_.data() + 32 + 4 * slot, static_cast<uint32_t>(waxOffset));
}

int32_t WaxWriter::AddLongs(const std::vector<int32_t>& longs) {
  int32_t at = Size();
  for (int32_t v : longs) host::PutI32(bytes_, v);
  return at;
}

// The four bytes at offset must already exist, since this overwrites and never grows the file.
void WaxWriter::Patch(int32_t offset, int32_t value) {
  host::StoreU32(bytes_.data() + offset, static_cast<uint32_t>(value));
}

int32_t WaxWriter::AddBytes(const std::vector<uint8_t>& bytes) {
  int32_t at = Size();
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return at;
}

int32_t WaxWriter::AddCellHeader(const std::array<int32_t, 6>& fields,
                                 const std::vector<uint8_t>& body) {
  int32_t at = AddLongs({fields.begin(), fields.end()});
  AddBytes(body);
  return at;
}

int32_t WaxWriter::AddRawCell(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
  return AddCellHeader({width, height, 0, 0, 0, 0}, pixels);
}

// Two columns of 5 and 3 bytes with tableBase 0 give table entries 0 and 5 and size 16 (8 of
// table, 8 of data). With sizeFromHeader the entries become 32 and 37, past the 24-byte header and
// the 8-byte table, and size becomes 40.
int32_t WaxWriter::AddCompressedCell(int32_t width, int32_t height,
                                     const std::vector<std::vector<uint8_t>>& columns,
                                     bool sizeFromHeader, int32_t tableBase) {
  std::vector<uint8_t> body;
  std::vector<uint8_t> data;
  int32_t tableSize = 4 * static_cast<int32_t>(columns.size());
  for (const auto& column : columns) {
    int32_t entry = static_cast<int32_t>(data.size()) + tableBase;
    if (sizeFromHeader) entry += 24 + tableSize;  // the game's tools count from the header
    host::PutI32(body, entry);
    data.insert(data.end(), column.begin(), column.end());
  }
  body.insert(body.end(), data.begin(), data.end());
  int32_t size = static_cast<int32_t>(body.size()) + (sizeFromHeader ? 24 : 0);
  return AddCellHeader({width, height, 1, size, sizeFromHeader ? 24 : 0, 0}, body);
}

// The cell link is the fourth long, not the first as in the arguments; the generators rely on it
// being at byte 12 when they patch it.
int32_t WaxWriter::AddFrame(int32_t pCell, int32_t xShift, int32_t yShift, int32_t flip) {
  return AddLongs({xShift, yShift, flip, pCell, 0, 0, 0, 0});
}

// Four zero longs come first, so frame slot k is at byte 16 + 4 * k of the record.
int32_t WaxWriter::AddSeq(const std::array<int32_t, 32>& apFrame) {
  std::vector<int32_t> v = {0, 0, 0, 0};
  v.insert(v.end(), apFrame.begin(), apFrame.end());
  return AddLongs(v);
}

// Seven longs precede the views, so the sequence of view v is at byte 28 + 4 * v.
int32_t WaxWriter::AddWax(const std::array<int32_t, 32>& apSeq, int32_t worldWidth,
                          int32_t worldHeight, int32_t frameRate) {
  std::vector<int32_t> v = {worldWidth, worldHeight, frameRate, 0, 0, 0, 0};
  v.insert(v.end(), apSeq.begin(), apSeq.end());
  return AddLongs(v);
}

std::vector<uint8_t> MakeFme(const std::vector<uint8_t>& cellBytes, int32_t pCell) {
  std::vector<uint8_t> fme(32, 0);
  host::StoreU32(fme.data() + 12, static_cast<uint32_t>(pCell));
  // Pads the gap when the cell is to start later than byte 32. A smaller pCell is stored as given,
  // but the cell bytes still begin at 32.
  if (pCell > 32) fme.resize(pCell, 0);
  fme.insert(fme.end(), cellBytes.begin(), cellBytes.end());
  return fme;
}

std::vector<uint8_t> SamplePalette() {
  std::vector<uint8_t> pal(768);
  for (int i = 0; i < 256; ++i) {
    pal[3 * i] = static_cast<uint8_t>((i * 7) & 63);
    pal[3 * i + 1] = static_cast<uint8_t>((i >> 2) & 63);
    pal[3 * i + 2] = static_cast<uint8_t>((255 - i) >> 2);
  }
  // Entries 0 to 15 are the PC's sixteen text colours, so that captions read well.
  static const uint8_t text[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                      {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i)
    for (int k = 0; k < 3; ++k) pal[3 * i + k] = text[i][k];
  return pal;
}

namespace {

// A picture for a cell: a framed disc whose colours depend on the frame, so that
// frames are told apart on the screen and orientation errors show.
std::vector<uint8_t> CellPicture(int32_t w, int32_t h, int variant, bool holes) {
  // Pixels are stored column by column, h bytes each, which lets callers cut out column x as the
  // range x * h to (x + 1) * h.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      int dx = 2 * x - w, dy = 2 * y - h;
      // The ellipse equation multiplied out to stay in whole numbers. The products are int, and
      // the left side reaches 2 * w * w * h * h at the corner, so a square cell must not exceed
      // 181 pixels a side.
      bool inside = dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
      uint8_t c = static_cast<uint8_t>(16 + ((variant * 37 + y * 3) % 224));
      if (y < 2) c = 4;  // a bar along the bottom shows which way is up
      if (holes && !inside && y >= 2) c = 0;
      px[static_cast<size_t>(x) * h + y] = c;
    }
  return px;
}

}  // namespace

// The order of the pick calls is part of the result: adding or moving one changes what every later
// pick yields for the same seed. The standard leaves the distribution's method to the library, so
// a seed's file can differ between standard libraries. maxCellSide must be at least 1.
GeneratedWax GenerateWax(uint32_t seed, int maxCellSide) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  WaxWriter w;
  w.SetHeaderField(0, 0x00100100);
  // Cells first, then frames, sequences and actions that link to them.
  int nCells = pick(1, 6);
  std::vector<int32_t> cells;
  for (int c = 0; c < nCells; ++c) {
    int32_t cw = pick(1, maxCellSide), ch = pick(1, maxCellSide);
    bool compressed = pick(0, 1) == 1;
    auto px = CellPicture(cw, ch, c + static_cast<int>(seed), compressed);
    if (compressed) {
      std::vector<std::vector<uint8_t>> cols;
      for (int32_t x = 0; x < cw; ++x)
        cols.push_back(sprite::EncodeColumn({px.begin() + x * ch, px.begin() + (x + 1) * ch}));
      cells.push_back(w.AddCompressedCell(cw, ch, cols, pick(0, 1) == 1, pick(0, 2) * 1000));
    } else {
      cells.push_back(w.AddRawCell(cw, ch, px));
    }
  }
  int nFrames = pick(1, 8);
  std::vector<int32_t> frames;
  for (int f = 0; f < nFrames; ++f)
    frames.push_back(
        w.AddFrame(cells[pick(0, nCells - 1)], pick(-20, 20), pick(-20, 20), pick(0, 1)));
  int nSeqs = pick(1, 4);
  std::vector<std::array<int32_t, 32>> seqSlots(nSeqs);
  std::vector<int32_t> seqs;
  for (int s = 0; s < nSeqs; ++s) {
    std::array<int32_t, 32> ap{};
    int used = pick(1, 6);
    // The same slot can be picked twice, so a sequence may hold fewer than used frames, and gaps
    // between them stay 0.
    for (int k = 0; k < used; ++k) ap[pick(0, 31)] = frames[pick(0, nFrames - 1)];
    seqSlots[s] = ap;
    seqs.push_back(w.AddSeq(ap));
  }
  int nActions = pick(1, 5);
  GeneratedWax out;
  int slot = 0;
  for (int a = 0; a < nActions; ++a) {
    std::array<int32_t, 32> apSeq{};
    for (int v = 0; v < 32; ++v) apSeq[v] = seqs[pick(0, nSeqs - 1)];
    // Skips up to two slots, leaving them 0, so that readers meet empty actions between used ones.
    slot += pick(0, 2);
    if (slot > 31) break;
    w.SetAction(slot++, w.AddWax(apSeq, pick(10, 100), pick(10, 100), pick(5, 20)));
    // Count the frames the walk will visit.
    std::vector<int32_t> seen;
    // A sequence counts once per action however many views share it, but again for each further
    // action that uses it. Views A, B, A with 2 and 3 frames add 5.
    for (int32_t s : apSeq) {
      bool repeat = false;
      for (int32_t e : seen) repeat = repeat || e == s;
      if (repeat) continue;
      seen.push_back(s);
      // seqs and seqSlots run in parallel, so the position of the offset in seqs finds the slots
      // of that sequence.
      for (int32_t f : seqSlots[std::find(seqs.begin(), seqs.end(), s) - seqs.begin()])
        if (f != 0) ++out.framesVisited;
    }
  }
  // Often put one more cell at the very end of the file, used by a frame of its own.
  if (pick(0, 1) == 1 && slot < 32) {
    int32_t cw = pick(1, maxCellSide), ch = pick(1, maxCellSide);
    std::array<int32_t, 32> apFrame{};
    // The frame is added with no cell, because the cell must come after every other record; its
    // link is filled in below, in the copy of the bytes.
    int32_t frame = w.AddFrame(0);
    apFrame[0] = frame;
    int32_t seq = w.AddSeq(apFrame);
    std::array<int32_t, 32> apSeq{};
    apSeq.fill(seq);
    w.SetAction(slot, w.AddWax(apSeq));
    auto px = CellPicture(cw, ch, 99, true);
    std::vector<std::vector<uint8_t>> cols;
    for (int32_t x = 0; x < cw; ++x)
      cols.push_back(sprite::EncodeColumn({px.begin() + x * ch, px.begin() + (x + 1) * ch}));
    int32_t cell = w.AddCompressedCell(cw, ch, cols, pick(0, 1) == 1);
    std::vector<uint8_t> bytes = w.Bytes();
    host::StoreU32(bytes.data() + frame + 12, static_cast<uint32_t>(cell));
    // All 32 views share one sequence with a single frame, so the action adds just one.
    out.framesVisited += 1;
    out.bytes = bytes;
  } else {
    out.bytes = w.Bytes();
  }
  host::StoreU32(out.bytes.data() + 4, static_cast<uint32_t>(nSeqs));
  host::StoreU32(out.bytes.data() + 8, static_cast<uint32_t>(out.framesVisited));
  host::StoreU32(out.bytes.data() + 12, static_cast<uint32_t>(nCells));
  return out;
}

// actions must not exceed 32, the number of header slots, and maxCellSide must be at least 8, the
// lower bound of the picks.
GeneratedWax GenerateGameWax(uint32_t seed, int actions, int maxCellSide) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  WaxWriter w;
  w.SetHeaderField(0, 0x00100100);
  const int nSeqs = std::max(2, actions * 2);
  const int nCells = pick(3, 6);
  // Each sequence shows 1 to 4 frames; each action's 32 views share its two sequences.
  std::vector<int32_t> seqs, frames, frameCell;
  std::vector<int> framesInSeq;
  std::vector<int32_t> waxes;
  // Actions, sequences and frames are laid down with empty links and patched later, which keeps
  // all of them ahead of the cells.
  for (int a = 0; a < actions; ++a) waxes.push_back(w.AddWax({}, 40, 60, 10));
  for (int s = 0; s < nSeqs; ++s) seqs.push_back(w.AddSeq({}));
  for (int s = 0; s < nSeqs; ++s) {
    framesInSeq.push_back(pick(1, 4));
    for (int f = 0; f < framesInSeq.back(); ++f) {
      int32_t frame = w.AddFrame(0, pick(-30, 30), pick(-60, 0), 0);
      // Fills the slots from 0 without gaps; 16 skips the four leading longs of the sequence.
      w.Patch(seqs[s] + 16 + 4 * f, frame);
      frames.push_back(frame);
    }
  }
  std::vector<int32_t> cells;
  for (int c = 0; c < nCells; ++c) {
    int32_t cw = pick(8, maxCellSide), ch = pick(8, maxCellSide);
    auto px = CellPicture(cw, ch, c + static_cast<int>(seed), c % 2 == 1);
    if (c % 2 == 1) {
      // AddBytes puts no header in front, so the encoded cell goes in exactly as EncodeCell
      // returns it.
      cells.push_back(w.AddBytes(sprite::EncodeCell({cw, ch, 1, 0, 24, 0}, px)));
    } else {
      cells.push_back(w.AddRawCell(cw, ch, px));
    }
  }
  // Cells are dealt out in turn: with 4 cells, frame 5 gets cell 1. Frames beyond the number of
  // cells share them.
  for (size_t f = 0; f < frames.size(); ++f) w.Patch(frames[f] + 12, cells[f % cells.size()]);
  GeneratedWax out;
  int viewerFrames = 0;
  for (int a = 0; a < actions; ++a) {
    w.SetAction(a, waxes[a]);
    // Action 1 gets sequences 2 and 3, the first for views 0 to 15 and the second for 16 to 31.
    const int first = (2 * a) % nSeqs, second = (2 * a + 1) % nSeqs;
    for (int v = 0; v < 32; ++v) w.Patch(waxes[a] + 28 + 4 * v, seqs[v < 16 ? first : second]);
    out.framesVisited += framesInSeq[first] + framesInSeq[second];
    viewerFrames += framesInSeq[first] + framesInSeq[second];
  }
  w.SetHeaderField(1, nSeqs);
  w.SetHeaderField(2, viewerFrames);
  w.SetHeaderField(3, nCells);
  out.bytes = w.Bytes();
  return out;
}

}  // namespace samples
