#include "tools/samples/wad_writer.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "host/core/byte_reader.h"

namespace samples {
namespace {

void PutI16(std::vector<uint8_t>& out, int16_t v) {
  host::PutU16(out, static_cast<uint16_t>(v));
}

// An 8-byte name field, NUL-padded; a longer name is cut.
void PutName(std::vector<uint8_t>& out, std::string_view name) {
  for (size_t i = 0; i < 8; ++i) out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

}  // namespace

WadSector DefaultSector() {
  WadSector s;
  s.ceilingHeight = 128;
  s.floorTexture = "FLOOR4_8";
  s.ceilingTexture = "CEIL3_5";
  s.light = 160;
  return s;
}

int16_t WadMap::AddVertex(int16_t x, int16_t y) {
  vertices.push_back({x, y});
  return static_cast<int16_t>(vertices.size() - 1);
}

int16_t WadMap::AddSector(const WadSector& sector) {
  sectors.push_back(sector);
  return static_cast<int16_t>(sectors.size() - 1);
}

int16_t WadMap::AddSidedef(int16_t sector, const std::string& middle) {
  WadSidedef side;
  side.upper = "-";
  side.lower = "-";
  side.middle = middle;
  side.sector = sector;
  sidedefs.push_back(side);
  return static_cast<int16_t>(sidedefs.size() - 1);
}

// Every line gets sidedefs of its own, with the same middle texture on both sides; none are shared
// between lines.
int16_t WadMap::AddLine(int16_t a, int16_t b, int16_t right, int16_t left, int16_t flags,
                        const std::string& middle) {
  WadLinedef line;
  line.start = a;
  line.end = b;
  line.flags = flags;
  line.right = AddSidedef(right, middle);
  // A negative sector means a one-sided line, for which no second sidedef is added.
  if (left >= 0) line.left = AddSidedef(left, middle);
  linedefs.push_back(line);
  return static_cast<int16_t>(linedefs.size() - 1);
}

int16_t WadMap::AddThing(int16_t x, int16_t y, int16_t angle, int16_t type, int16_t flags) {
  things.push_back({x, y, angle, type, flags});
  return static_cast<int16_t>(things.size() - 1);
}

std::vector<uint8_t> VertexesLump(const std::vector<WadVertex>& vertices) {
  std::vector<uint8_t> out;
  for (const WadVertex& v : vertices) {
    PutI16(out, v.x);
    PutI16(out, v.y);
  }
  return out;
}

// Seven 16-bit fields, 14 bytes a line, in the order of the file format.
std::vector<uint8_t> LinedefsLump(const std::vector<WadLinedef>& linedefs) {
  std::vector<uint8_t> out;
  for (const WadLinedef& l : linedefs)
    for (int16_t v : {l.start, l.end, l.flags, l.special, l.tag, l.right, l.left}) PutI16(out, v);
  return out;
}

// 30 bytes each: two offsets, three 8-byte names and the sector.
std::vector<uint8_t> SidedefsLump(const std::vector<WadSidedef>& sidedefs) {
  std::vector<uint8_t> out;
  for (const WadSidedef& s : sidedefs) {
    PutI16(out, s.xOffset);
    PutI16(out, s.yOffset);
    PutName(out, s.upper);
    PutName(out, s.lower);
    PutName(out, s.middle);
    PutI16(out, s.sector);
  }
  return out;
}

// 26 bytes each: two heights, two 8-byte names, then light, special and tag.
std::vector<uint8_t> SectorsLump(const std::vector<WadSector>& sectors) {
  std::vector<uint8_t> out;
  for (const WadSector& s : sectors) {
    PutI16(out, s.floorHeight);
    PutI16(out, s.ceilingHeight);
    PutName(out, s.floorTexture);
    PutName(out, s.ceilingTexture);
    PutI16(out, s.light);
    PutI16(out, s.special);
    PutI16(out, s.tag);
  }
  return out;
}

std::vector<uint8_t> ThingsLump(const std::vector<WadThing>& things) {
  std::vector<uint8_t> out;
  for (const WadThing& t : things)
    for (int16_t v : {t.x, t.y, t.angle, t.type, t.flags}) PutI16(out, v);
  return out;
}

void WadWriter::AddLump(const std::string& name, const std::vector<uint8_t>& bytes) {
  // data_ lacks the 12-byte header that Bytes() puts in front, so 12 is added. The offset must be
  // taken before the insert: after a first lump of 26 bytes the next one starts at 38.
  entries_.push_back(
      {name, static_cast<int32_t>(12 + data_.size()), static_cast<int32_t>(bytes.size())});
  data_.insert(data_.end(), bytes.begin(), bytes.end());
}

// Adds no data, so offset and size may point anywhere, even outside the file.
void WadWriter::AddEntry(const std::string& name, int32_t offset, int32_t size) {
  entries_.push_back({name, offset, size});
}

void WadWriter::AddMap(const WadMap& map) {
  AddLump(map.name, {});
  AddLump("THINGS", ThingsLump(map.things));
  AddLump("LINEDEFS", LinedefsLump(map.linedefs));
  AddLump("SIDEDEFS", SidedefsLump(map.sidedefs));
  AddLump("VERTEXES", VertexesLump(map.vertices));
  for (const char* name : {"SEGS", "SSECTORS", "NODES"}) AddLump(name, {});
  AddLump("SECTORS", SectorsLump(map.sectors));
  for (const char* name : {"REJECT", "BLOCKMAP"}) AddLump(name, {});
}

std::vector<uint8_t> WadWriter::Bytes() const {
  return Bytes(static_cast<int32_t>(entries_.size()));
}

// Only the number in the header changes with entryCount; all entries are written in any case.
std::vector<uint8_t> WadWriter::Bytes(int32_t entryCount) const {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < 4; ++i)
    out.push_back(i < identification_.size() ? static_cast<uint8_t>(identification_[i]) : 0);
  host::PutI32(out, entryCount);
  host::PutI32(out, static_cast<int32_t>(12 + data_.size()));
  out.insert(out.end(), data_.begin(), data_.end());
  for (const Entry& e : entries_) {
    host::PutI32(out, e.offset);
    host::PutI32(out, e.size);
    PutName(out, e.name);
  }
  return out;
}

// Needs a width and height of at least 1, and width * cell and height * cell must fit in 16 bits.
WadMap GridMap(int width, int height, int16_t cell, const std::string& name) {
  WadMap map;
  map.name = name;
  // Computes the index instead of storing it, so it must match the row by row order of the loops
  // below. With width 3, vertex (2, 1) is 1 * 4 + 2 = 6 and sector (2, 1) is 5.
  auto vertex = [&](int x, int y) { return static_cast<int16_t>(y * (width + 1) + x); };
  auto sector = [&](int x, int y) -> int16_t {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return static_cast<int16_t>(y * width + x);
  };
  for (int y = 0; y <= height; ++y)
    for (int x = 0; x <= width; ++x)
      map.AddVertex(static_cast<int16_t>(x * cell), static_cast<int16_t>(y * cell));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      WadSector s = DefaultSector();
      // Steps of 0, 8, 16 and 24, so that neighbouring sectors always differ in height.
      s.floorHeight = static_cast<int16_t>((x + y) % 4 * 8);
      // Stays within 96 to 255.
      s.light = static_cast<int16_t>(96 + (x * 7 + y * 3) % 160);
      if (x == y) s.ceilingTexture = "F_SKY1";
      map.AddSector(s);
    }
  // A line with its right side on sector right and its left side on sector left;
  // reversed when only the left one exists, as a one-sided linedef has its right side.
  auto line = [&](int16_t a, int16_t b, int16_t right, int16_t left, int16_t special) {
    // On the edge y = 0 the right sector would be -1; swapping both the ends and the sides turns
    // the line round, and the existing sector is then on its right.
    if (right < 0) {
      std::swap(a, b);
      std::swap(right, left);
    }
    bool twoSided = left >= 0;
    int16_t index = map.AddLine(a, b, right, left, twoSided ? 4 : 1, twoSided ? "-" : "STARTAN3");
    // Only a line between two sectors keeps its special; lines on the border get 0.
    map.linedefs[static_cast<size_t>(index)].special = twoSided ? special : 0;
  };
  // Walking from start to end, DOOM's right side is on the right hand.
  for (int y = 0; y <= height; ++y)
    for (int x = 0; x < width; ++x)
      line(vertex(x, y), vertex(x + 1, y), sector(x, y - 1), sector(x, y), 0);
  // Walking towards larger y, the right hand points to larger x, hence sector(x, y) on the right.
  // At width 12 the lines at x = 5 and x = 10 get special 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x <= width; ++x)
      line(vertex(x, y), vertex(x, y + 1), sector(x, y), sector(x - 1, y), x % 5 == 0 ? 1 : 0);
  // Each sector has four sidedefs, so a grid of 12 x 8 has 384. No other list of the map is
  // longer, so this limit holds for all of them.
  if (map.sidedefs.size() > 32767) throw std::length_error("grid map too large for a WAD");
  return map;
}

}  // namespace samples
