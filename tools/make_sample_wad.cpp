// Writes a generated DOOM WAD for the demo: make_sample_wad OUT.wad
// MAP01 is two rooms joined by a door, the second under an open sky; MAP02 a grid of
// 12 x 8 square sectors.
#include <cstdio>
#include <string>

#include "tools/samples/save_file.h"
#include "tools/samples/wad_writer.h"

namespace {

samples::WadMap TwoRoomsAndADoor() {
  samples::WadMap m;
  samples::WadSector hall = samples::DefaultSector(), door = hall, yard = hall;
  hall.floorTexture = "FLOOR4_8";
  door.ceilingHeight = 0;  // a closed door: its ceiling on its floor
  door.floorTexture = "FLAT20";
  door.ceilingTexture = "FLAT20";
  yard.ceilingTexture = "F_SKY1";
  yard.floorTexture = "RROCK19";
  yard.light = 224;
  int16_t s0 = m.AddSector(hall), s1 = m.AddSector(door), s2 = m.AddSector(yard);
  // The hall west of x = 256, the door from 256 to 272, the yard east of 272; walking
  // along a linedef, its right side is on the right hand.
  auto v = [&](int16_t x, int16_t y) { return m.AddVertex(x, y); };
  int16_t h0 = v(0, 0), h1 = v(0, 256), h2 = v(256, 256), h3 = v(256, 0);
  int16_t d0 = v(256, 96), d1 = v(256, 160), d2 = v(272, 160), d3 = v(272, 96);
  int16_t y0 = v(272, 0), y1 = v(272, 256), y2 = v(528, 256), y3 = v(528, 0);
  m.AddLine(h0, h1, s0);
  m.AddLine(h1, h2, s0);
  m.AddLine(h2, d1, s0);
  int16_t doorFace = m.AddLine(d1, d0, s0, s1, 4, "-");
  m.AddLine(d0, h3, s0);
  m.AddLine(h3, h0, s0);
  m.AddLine(d1, d2, s1, -1, 1, "DOORTRAK");
  m.AddLine(d3, d0, s1, -1, 1, "DOORTRAK");
  int16_t doorBack = m.AddLine(d3, d2, s2, s1, 4, "-");
  m.AddLine(y1, y2, s2);
  m.AddLine(y2, y3, s2);
  m.AddLine(y3, y0, s2);
  m.AddLine(y0, d3, s2);
  m.AddLine(d2, y1, s2);
  for (int16_t j : {doorFace, doorBack}) {
    m.linedefs[static_cast<size_t>(j)].special = 1;
    for (int16_t side :
         {m.linedefs[static_cast<size_t>(j)].right, m.linedefs[static_cast<size_t>(j)].left})
      m.sidedefs[static_cast<size_t>(side)].upper = "BIGDOOR2";
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_wad OUT.wad\n");
    return 2;
  }
  samples::WadWriter w("PWAD");
  w.AddMap(TwoRoomsAndADoor());
  w.AddMap(samples::GridMap(12, 8, 64, "MAP02"));
  std::vector<uint8_t> bytes = w.Bytes();
  if (!samples::SaveFile(argv[1], bytes)) {
    std::fprintf(stderr, "make_sample_wad: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu bytes, maps MAP01 (3 sectors) and MAP02 (96 sectors)\n", argv[1],
              bytes.size());
  return 0;
}
