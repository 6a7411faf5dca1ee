#include "levelconv/lev_writer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace levelconv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Room for one sector's text: its fixed lines, then each vertex and wall line at its
// longest (every number at 11 characters, every distance at 9).
constexpr size_t kSectorRoom = 512;
constexpr size_t kVertexRoom = 32;
constexpr size_t kWallRoom = 320;

// "00" to "99".
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

int DigitCount(uint32_t v) {
  int n = 1;
  for (; v >= 10000; v /= 10000) n += 4;
  return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// n in decimal, right-aligned in width columns; a longer number is written whole. The
// level's numbers are 32-bit, signed or not.
char* PutNumber(char* at, int64_t n, int width = 0) {
  uint32_t size = static_cast<uint32_t>(n < 0 ? -n : n);
  const int digits = DigitCount(size);
  for (int pad = width - digits - (n < 0); pad > 0; --pad) *at++ = ' ';
  if (n < 0) *at++ = '-';
  char* end = at + digits;
  char* p = end;
  while (size >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs.text + 2 * (size % 100), 2);
    size /= 100;
  }
  if (size >= 10) {
    std::memcpy(p - 2, kDigitPairs.text + 2 * size, 2);
  } else {
    p[-1] = static_cast<char>('0' + size);
  }
  return end;
}

char* PutDistance(char* at, int16_t v) {
  // v / 8 has three decimals at most: in hundredths it is 12.5 v, and v is odd exactly
  // when there is a half to round.
  const int hundredths = (std::abs(int{v}) * 25 + 1) / 2;
  *at++ = ' ';
  if (v < 0) *at++ = '-';
  at = PutNumber(at, hundredths / 100);
  *at++ = '.';
  std::memcpy(at, kDigitPairs.text + 2 * (hundredths % 100), 2);
  return at + 2;
}

char* PutLineEnd(char* at) {
  return Put(at, kLineEnd);
}

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

void AppendNumber(std::string& out, int64_t n) {
  char text[24];
  out.append(text, static_cast<size_t>(PutNumber(text, n) - text));
}

char* PutWall(char* at, const WallRecord& w) {
  // All three textures of a wall have the same offsets.
  char offsets[24];
  const size_t offsetsLength =
      static_cast<size_t>(PutDistance(PutDistance(offsets, w.xOffset), w.yOffset) - offsets);
  auto texture = [&](std::string_view label, int index) {
    at = Put(at, label);
    at = PutNumber(at, index, 4);
    std::memcpy(at, offsets, offsetsLength);
    at += offsetsLength;
  };
  at = Put(at, "  WALL LEFT:");
  at = PutNumber(at, w.left, 4);
  at = Put(at, " RIGHT:");
  at = PutNumber(at, w.right, 4);
  texture(" MID:", w.middle);
  texture(" 0  TOP:", w.top);
  texture(" 0  BOT:", w.bottom);
  at = Put(at, " 0  SIGN:  -1     0.00     0.00 ADJOIN: ");
  at = PutNumber(at, w.adjoin);
  at = Put(at, " MIRROR: ");
  at = PutNumber(at, w.mirror);
  at = Put(at, " WALK: ");
  at = PutNumber(at, w.adjoin);
  at = Put(at, " FLAGS: ");
  at = PutNumber(at, w.firstFlags);
  at = Put(at, " 0 ");
  at = PutNumber(at, w.thirdFlags);
  return Put(at, " LIGHT: 0\r\n");
}

}  // namespace

std::string DistanceText(int16_t v) {
  char text[16];
  return std::string(text, static_cast<size_t>(PutDistance(text, v) - text));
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
    AppendNumber(out, static_cast<int64_t>(list.names.size()));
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
  // The text is written in place into room made for the longest text the sector can
  // have, then the string is cut to what was written.
  const size_t from = out.size();
  out.resize(from + kSectorRoom + kVertexRoom * s.vertices.size() + kWallRoom * s.walls.size());
  char* at = out.data() + from;
  // Every floor and ceiling line ends with offsets 0.00 0.00 (each in 8 columns) and
  // the number 2 (in 3).
  constexpr std::string_view kPlaneEnd = "    0.00    0.00  2\r\n";
  at = Put(at, "SECTOR ");
  at = PutNumber(at, s.number);
  at = Put(at, "\r\n NAME\r\n AMBIENT  ");
  at = PutNumber(at, s.ambient);
  at = Put(at, "\r\n FLOOR TEXTURE  ");
  at = PutNumber(at, s.floorTexture, 5);
  at = Put(at, kPlaneEnd);
  at = Put(at, " FLOOR ALTITUDE ");
  at = PutDistance(at, s.floorAltitude);
  at = Put(at, "\r\n CEILING TEXTURE");
  at = PutNumber(at, s.ceilingTexture, 5);
  at = Put(at, kPlaneEnd);
  at = Put(at, " CEILING ALTITUDE");
  at = PutDistance(at, s.ceilingAltitude);
  at = Put(at, "\r\n SECOND ALTITUDE   0.00\r\n FLAGS ");
  at = PutNumber(at, s.flags);
  at = Put(at, " 0 0\r\n LAYER 0\r\n VERTICES ");
  at = PutNumber(at, static_cast<int64_t>(s.vertices.size()));
  at = PutLineEnd(at);
  for (const SectorVertex& v : s.vertices) {
    at = Put(at, "  X:");
    at = PutDistance(at, v.x);
    at = Put(at, " Z:");
    at = PutDistance(at, v.z);
    at = PutLineEnd(at);
  }
  at = Put(at, " WALLS ");
  at = PutNumber(at, static_cast<int64_t>(s.walls.size()));
  at = PutLineEnd(at);
  for (const WallRecord& w : s.walls) at = PutWall(at, w);
  at = PutLineEnd(at);
  out.resize(static_cast<size_t>(at - out.data()));
}

}  // namespace levelconv
