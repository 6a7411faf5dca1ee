#include "levelconv/lev_writer.h"

#include <cstdio>
#include <cstdlib>

namespace levelconv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

// n right-aligned in width columns; a longer number is written whole.
std::string Width(long long n, int width) {
  char text[32];
  int len = std::snprintf(text, sizeof text, "%*lld", width, n);
  return std::string(text, static_cast<size_t>(len));
}

// A text right-aligned in width columns.
std::string Pad(std::string_view text, int width) {
  std::string out(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, ' ');
  return out.append(text);
}

std::string Number(long long n) {
  return std::to_string(n);
}

}  // namespace

std::string DistanceText(int16_t v) {
  // v / 8 has three decimals at most: in hundredths it is 12.5 v, and v is odd exactly
  // when there is a half to round.
  long long size = std::llabs(v);
  long long hundredths = (size * 25 + 1) / 2;
  char text[32];
  int len = std::snprintf(text, sizeof text, " %s%lld.%02lld", v < 0 ? "-" : "", hundredths / 100,
                          hundredths % 100);
  return std::string(text, static_cast<size_t>(len));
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
    Line(out, "TEXTURES " + Number(static_cast<long long>(list.names.size())));
    for (const std::string& name : list.names) Line(out, " TEXTURE: " + name + ".BM");
  }
  Line(out, "");
}

void AppendSectorCount(std::string& out, int count) {
  Line(out, "NUMSECTORS " + Number(count));
  Line(out, "");
}

void AppendSector(std::string& out, const SectorBuild& s) {
  // Every floor and ceiling line ends with offsets 0.00 0.00 and the number 2.
  const std::string plane = Pad("0.00", 8) + Pad("0.00", 8) + Width(2, 3);
  Line(out, "SECTOR " + Number(s.number));
  Line(out, " NAME");
  Line(out, " AMBIENT  " + Number(s.ambient));
  Line(out, " FLOOR TEXTURE  " + Width(s.floorTexture, 5) + plane);
  Line(out, " FLOOR ALTITUDE " + DistanceText(s.floorAltitude));
  Line(out, " CEILING TEXTURE" + Width(s.ceilingTexture, 5) + plane);
  Line(out, " CEILING ALTITUDE" + DistanceText(s.ceilingAltitude));
  Line(out, " SECOND ALTITUDE   0.00");
  Line(out, " FLAGS " + Number(s.flags) + " 0 0");
  Line(out, " LAYER 0");
  Line(out, " VERTICES " + Number(static_cast<long long>(s.vertices.size())));
  for (const SectorVertex& v : s.vertices)
    Line(out, "  X:" + DistanceText(v.x) + " Z:" + DistanceText(v.z));
  Line(out, " WALLS " + Number(static_cast<long long>(s.walls.size())));
  for (const WallRecord& w : s.walls) {
    std::string offsets = DistanceText(w.xOffset) + DistanceText(w.yOffset);
    std::string line = "  WALL LEFT:" + Width(w.left, 4) + " RIGHT:" + Width(w.right, 4);
    line += " MID:" + Width(w.middle, 4) + offsets;
    line += " 0  TOP:" + Width(w.top, 4) + offsets;
    line += " 0  BOT:" + Width(w.bottom, 4) + offsets;
    line += " 0  SIGN:  -1     0.00     0.00";
    line += " ADJOIN: " + Number(w.adjoin);
    line += " MIRROR: " + Number(w.mirror);
    line += " WALK: " + Number(w.adjoin);
    line += " FLAGS: " + Number(w.firstFlags) + " 0 " + Number(w.thirdFlags);
    line += " LIGHT: 0";
    Line(out, line);
  }
  Line(out, "");
}

}  // namespace levelconv
