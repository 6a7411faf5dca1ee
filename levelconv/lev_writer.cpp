#include "levelconv/lev_writer.h"

#include <cstdlib>

namespace levelconv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

// n in decimal, right-aligned in width columns; a longer number is written whole.
void AppendNumber(std::string& out, long long n, int width = 0) {
  char text[24];
  char* end = text + sizeof text;
  char* at = end;
  unsigned long long size = n < 0 ? 0ull - static_cast<unsigned long long>(n) : n;
  do {
    *--at = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  if (n < 0) *--at = '-';
  if (end - at < width) out.append(static_cast<size_t>(width - (end - at)), ' ');
  out.append(at, end);
}

void AppendDistance(std::string& out, int16_t v) {
  // v / 8 has three decimals at most: in hundredths it is 12.5 v, and v is odd exactly
  // when there is a half to round.
  long long hundredths = (std::llabs(v) * 25 + 1) / 2;
  out.append(v < 0 ? " -" : " ");
  AppendNumber(out, hundredths / 100);
  const char decimals[3] = {'.', static_cast<char>('0' + hundredths % 100 / 10),
                            static_cast<char>('0' + hundredths % 10)};
  out.append(decimals, 3);
}

}  // namespace

std::string DistanceText(int16_t v) {
  std::string text;
  AppendDistance(text, v);
  return text;
}

void AppendHeader(std::string& out) {
  Line(out, "LEV 2.1");
  Line(out, "#This file has been created by gorvex converter");
  Line(out, "LEVELNAME SECBASE");
  Line(out, "PALETTE secbase.pal");
  Line(out, "MUSIC AVENGE.GMD");
  Line(out, "PARALLAX 1024.0000 1024.0000");
  Line(out, "");
  Line(out, "");
}

void AppendTextures(std::string& out, const TextureList& list) {
  if (!list.keepTextures) {
    Line(out, "TEXTURES 2");
    Line(out, " TEXTURE: IF1.BM");
    Line(out, " TEXTURE: ISECBSKY.BM");
  } else {
    out.append("TEXTURES ");
    AppendNumber(out, static_cast<long long>(list.names.size()));
    out.append(kLineEnd);
    for (const std::string& name : list.names) {
      out.append(" TEXTURE: ").append(name);
      Line(out, ".BM");
    }
  }
  Line(out, "");
}

void AppendSectorCount(std::string& out, int count) {
  out.append("NUMSECTORS ");
  AppendNumber(out, count);
  out.append(kLineEnd);
  Line(out, "");
}

void AppendSector(std::string& out, const SectorBuild& s) {
  // Every floor and ceiling line ends with offsets 0.00 0.00 (each in 8 columns) and
  // the number 2 (in 3).
  constexpr std::string_view kPlaneEnd = "    0.00    0.00  2\r\n";
  out.append("SECTOR ");
  AppendNumber(out, s.number);
  out.append(kLineEnd);
  Line(out, " NAME");
  out.append(" AMBIENT  ");
  AppendNumber(out, s.ambient);
  out.append(kLineEnd);
  out.append(" FLOOR TEXTURE  ");
  AppendNumber(out, s.floorTexture, 5);
  out.append(kPlaneEnd);
  out.append(" FLOOR ALTITUDE ");
  AppendDistance(out, s.floorAltitude);
  out.append(kLineEnd);
  out.append(" CEILING TEXTURE");
  AppendNumber(out, s.ceilingTexture, 5);
  out.append(kPlaneEnd);
  out.append(" CEILING ALTITUDE");
  AppendDistance(out, s.ceilingAltitude);
  out.append(kLineEnd);
  Line(out, " SECOND ALTITUDE   0.00");
  out.append(" FLAGS ");
  AppendNumber(out, s.flags);
  Line(out, " 0 0");
  Line(out, " LAYER 0");
  out.append(" VERTICES ");
  AppendNumber(out, static_cast<long long>(s.vertices.size()));
  out.append(kLineEnd);
  for (const SectorVertex& v : s.vertices) {
    out.append("  X:");
    AppendDistance(out, v.x);
    out.append(" Z:");
    AppendDistance(out, v.z);
    out.append(kLineEnd);
  }
  out.append(" WALLS ");
  AppendNumber(out, static_cast<long long>(s.walls.size()));
  out.append(kLineEnd);
  for (const WallRecord& w : s.walls) {
    // All three textures of a wall have the same offsets.
    auto texture = [&](std::string_view label, int index) {
      out.append(label);
      AppendNumber(out, index, 4);
      AppendDistance(out, w.xOffset);
      AppendDistance(out, w.yOffset);
    };
    out.append("  WALL LEFT:");
    AppendNumber(out, w.left, 4);
    out.append(" RIGHT:");
    AppendNumber(out, w.right, 4);
    texture(" MID:", w.middle);
    texture(" 0  TOP:", w.top);
    texture(" 0  BOT:", w.bottom);
    out.append(" 0  SIGN:  -1     0.00     0.00 ADJOIN: ");
    AppendNumber(out, w.adjoin);
    out.append(" MIRROR: ");
    AppendNumber(out, w.mirror);
    out.append(" WALK: ");
    AppendNumber(out, w.adjoin);
    out.append(" FLAGS: ");
    AppendNumber(out, w.firstFlags);
    out.append(" 0 ");
    AppendNumber(out, w.thirdFlags);
    Line(out, " LIGHT: 0");
  }
  Line(out, "");
}

}  // namespace levelconv
