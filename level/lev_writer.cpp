#include "level/lev_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace level {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Distances are written at most this large: far beyond any level (the reader takes a
// thousandth of it), and short enough for the room below.
constexpr double kMaxDistance = 1e9;

// Room for one sector's text besides its name: its fixed lines, then each vertex and
// wall line at its longest (every number at 11 characters, every distance at 14).
constexpr size_t kSectorRoom = 512;
constexpr size_t kVertexRoom = 40;
constexpr size_t kWallRoom = 400;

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

// The digits of v, ending at end.
void PutDigits(char* end, uint32_t v) {
  char* p = end;
  while (v >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs.text + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    std::memcpy(p - 2, kDigitPairs.text + 2 * v, 2);
  } else {
    p[-1] = static_cast<char>('0' + v);
  }
}

// n in decimal, right-aligned in width columns; a longer number is written whole. The
// level's numbers are 32-bit, signed or not.
char* PutNumber(char* at, int64_t n, int width = 0) {
  // Most numbers of a level are small: written without counting their digits.
  if (static_cast<uint64_t>(n) < 10 && width <= 1) {
    *at = static_cast<char>('0' + n);
    return at + 1;
  }
  if (static_cast<uint64_t>(n) < 10000 && width == 4) {
    std::memcpy(at, "    ", 4);
    auto v = static_cast<uint32_t>(n);
    for (int i = 3; i == 3 || v; --i, v /= 10) at[i] = static_cast<char>('0' + v % 10);
    return at + 4;
  }
  const uint32_t size = static_cast<uint32_t>(n < 0 ? -n : n);
  const int digits = DigitCount(size);
  for (int pad = width - digits - (n < 0); pad > 0; --pad) *at++ = ' ';
  if (n < 0) *at++ = '-';
  PutDigits(at + digits, size);
  return at + digits;
}

// v with kDecimals decimals (2 or 4), a half rounded away from zero, right-aligned in
// width columns.
template <int kDecimals>
char* PutFixed(char* at, double v, int width = 0) {
  constexpr uint32_t kScale = kDecimals == 4 ? 10000 : 100;
  if (v == 0) {  // most offsets of a level
    constexpr std::string_view kZero = kDecimals == 4 ? "0.0000" : "0.00";
    for (int pad = width - static_cast<int>(kZero.size()); pad > 0; --pad) *at++ = ' ';
    return Put(at, kZero);
  }
  double size = std::fabs(v);
  size = size <= kMaxDistance ? size : kMaxDistance;  // not a number too
  const double scaled = size * kScale;
  uint64_t units = static_cast<uint64_t>(scaled);
  // scaled less its whole part is exact: the rounding is that of the decimal value.
  units += scaled - static_cast<double>(units) >= 0.5;
  const bool negative = v < 0 && units != 0;
  const auto whole = static_cast<uint32_t>(units / kScale);
  auto fraction = static_cast<uint32_t>(units % kScale);
  const int digits = DigitCount(whole);
  for (int pad = width - digits - 1 - kDecimals - negative; pad > 0; --pad) *at++ = ' ';
  if (negative) *at++ = '-';
  PutDigits(at + digits, whole);
  at += digits;
  *at++ = '.';
  if constexpr (kDecimals == 4) {
    std::memcpy(at, kDigitPairs.text + 2 * (fraction / 100), 2);
    at += 2;
    fraction %= 100;
  }
  std::memcpy(at, kDigitPairs.text + 2 * fraction, 2);
  return at + 2;
}

char* PutDistance(char* at, double v) {
  *at++ = ' ';
  return PutFixed<2>(at, v);
}

char* PutLineEnd(char* at) {
  return Put(at, kLineEnd);
}

// One texture of a wall. The three textures of a wall mostly have the same offsets, so
// the text of the offsets is kept from one to the next.
struct OffsetsText {
  const LevOffsets* offsets = nullptr;
  char text[32] = {};
  size_t length = 0;
};

char* PutTexture(char* at, std::string_view label, int index, const LevOffsets& o, int tail,
                 OffsetsText& last) {
  at = Put(at, label);
  at = PutNumber(at, index, 4);
  if (!last.offsets || last.offsets->x != o.x || last.offsets->y != o.y) {
    last.offsets = &o;
    last.length = static_cast<size_t>(PutDistance(PutDistance(last.text, o.x), o.y) - last.text);
  }
  // All of text, a copy of fixed size being far quicker than one of the length: the
  // bytes past the length land in the wall line's room and are written over next.
  std::memcpy(at, last.text, sizeof last.text);
  at += last.length;
  *at++ = ' ';
  return PutNumber(at, tail);
}

char* PutWall(char* at, const LevWall& w) {
  OffsetsText offsets;
  at = Put(at, "  WALL LEFT:");
  at = PutNumber(at, w.left, 4);
  at = Put(at, " RIGHT:");
  at = PutNumber(at, w.right, 4);
  at = PutTexture(at, " MID:", w.middle, w.middleOffsets, w.middleTail, offsets);
  at = PutTexture(at, "  TOP:", w.top, w.topOffsets, w.topTail, offsets);
  at = PutTexture(at, "  BOT:", w.bottom, w.bottomOffsets, w.bottomTail, offsets);
  at = Put(at, "  SIGN:");
  at = PutNumber(at, w.sign, 4);
  if (w.signOffsets.x == 0 && w.signOffsets.y == 0) {  // nearly every wall
    at = Put(at, "     0.00     0.00");
  } else {
    at = PutFixed<2>(at, w.signOffsets.x, 9);
    at = PutFixed<2>(at, w.signOffsets.y, 9);
  }
  at = Put(at, " ADJOIN: ");
  at = PutNumber(at, w.adjoin);
  at = Put(at, " MIRROR: ");
  at = PutNumber(at, w.mirror);
  at = Put(at, " WALK: ");
  at = PutNumber(at, w.walk);
  at = Put(at, " FLAGS: ");
  at = PutNumber(at, w.firstFlags);
  *at++ = ' ';
  at = PutNumber(at, w.secondFlags);
  *at++ = ' ';
  at = PutNumber(at, w.thirdFlags);
  at = Put(at, " LIGHT: ");
  at = PutNumber(at, w.light);
  return PutLineEnd(at);
}

// A floor or ceiling line: the index in 5 columns, the offsets in 8 and the number
// after them in 3.
char* PutPlane(char* at, std::string_view label, int texture, const LevOffsets& o, int tail) {
  at = Put(at, label);
  at = PutNumber(at, texture, 5);
  at = PutFixed<2>(at, o.x, 8);
  at = PutFixed<2>(at, o.y, 8);
  at = PutNumber(at, tail, 3);
  return PutLineEnd(at);
}

// The sector's block, from at, which has room for it: see SectorRoom.
char* PutSector(char* at, const LevSector& s) {
  at = Put(at, "SECTOR ");
  at = PutNumber(at, s.number);
  at = Put(at, "\r\n NAME");
  if (!s.name.empty()) at = Put(Put(at, " "), s.name);
  at = PutLineEnd(at);
  at = Put(at, " AMBIENT  ");
  at = PutNumber(at, s.ambient);
  at = PutLineEnd(at);
  at = PutPlane(at, " FLOOR TEXTURE  ", s.floorTexture, s.floorOffsets, s.floorTail);
  at = Put(at, " FLOOR ALTITUDE ");
  at = PutLineEnd(PutDistance(at, s.floorAltitude));
  at = PutPlane(at, " CEILING TEXTURE", s.ceilingTexture, s.ceilingOffsets, s.ceilingTail);
  at = Put(at, " CEILING ALTITUDE");
  at = PutLineEnd(PutDistance(at, s.ceilingAltitude));
  at = Put(at, " SECOND ALTITUDE");
  at = PutLineEnd(PutFixed<2>(at, s.secondAltitude, 7));
  at = Put(at, " FLAGS ");
  at = PutNumber(at, s.flags);
  *at++ = ' ';
  at = PutNumber(at, s.secondFlags);
  *at++ = ' ';
  at = PutNumber(at, s.thirdFlags);
  at = Put(at, "\r\n LAYER ");
  at = PutNumber(at, s.layer);
  at = Put(at, "\r\n VERTICES ");
  at = PutNumber(at, static_cast<int64_t>(s.vertices.size()));
  at = PutLineEnd(at);
  for (const LevVertex& v : s.vertices) {
    at = Put(at, "  X:");
    at = PutDistance(at, v.x);
    at = Put(at, " Z:");
    at = PutDistance(at, v.z);
    at = PutLineEnd(at);
  }
  at = Put(at, " WALLS ");
  at = PutNumber(at, static_cast<int64_t>(s.walls.size()));
  at = PutLineEnd(at);
  for (const LevWall& w : s.walls) at = PutWall(at, w);
  return PutLineEnd(at);
}

// The longest text that PutSector can write for s.
size_t SectorRoom(const LevSector& s) {
  return kSectorRoom + s.name.size() + kVertexRoom * s.vertices.size() + kWallRoom * s.walls.size();
}

}  // namespace

std::string DistanceText(double v) {
  char text[40];
  return std::string(text, static_cast<size_t>(PutDistance(text, v) - text));
}

char* LevWriter::Room(size_t n) {
  if (length_ + n > text_.size()) text_.resize(std::max(length_ + n, 2 * text_.size()));
  return text_.data() + length_;
}

void LevWriter::Append(std::string_view text) {
  Written(Put(Room(text.size()), text));
}

void LevWriter::Line(std::string_view text) {
  Written(PutLineEnd(Put(Room(text.size() + kLineEnd.size()), text)));
}

void LevWriter::Flush() {
  sink_.Write(std::string_view(text_.data(), length_));
  length_ = 0;
}

void LevWriter::Begin(const LevHeader& h, const std::vector<LevTexture>& textures,
                      int sectorCount) {
  Line("LEV " + h.version);
  if (!h.comment.empty()) Line("#" + h.comment);
  Line("LEVELNAME " + h.levelName);
  Line("PALETTE " + h.palette);
  Line("MUSIC " + h.music);
  char* at = Put(Room(80), "PARALLAX ");
  at = PutFixed<4>(at, h.parallaxX);
  *at++ = ' ';
  at = PutFixed<4>(at, h.parallaxZ);
  Written(PutLineEnd(at));
  Line("");
  Line("");
  Written(PutLineEnd(PutNumber(Put(Room(32), "TEXTURES "), static_cast<int64_t>(textures.size()))));
  for (const LevTexture& t : textures) Line(" TEXTURE: " + t.name);
  Line("");
  Written(PutLineEnd(PutNumber(Put(Room(32), "NUMSECTORS "), sectorCount)));
  Line("");
  declared_ = sectorCount;
  written_ = 0;
}

void LevWriter::Sector(const LevSector& sector) {
  Written(PutSector(Room(SectorRoom(sector)), sector));
  ++written_;
  if (length_ >= kFlushSize) Flush();
}

void LevWriter::End() {
  if (written_ != declared_)
    throw std::logic_error("LEV writer: " + std::to_string(written_) + " sectors written of the " +
                           std::to_string(declared_) + " declared");
  Flush();
}

void WriteLevel(const LevLevel& level, LevSink& sink) {
  LevWriter writer(sink);
  writer.Begin(level.header, level.textures, static_cast<int>(level.sectors.size()));
  for (const LevSector& s : level.sectors) writer.Sector(s);
  writer.End();
}

}  // namespace level
