#include "level/lev_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace level {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Room for one sector's text: its fixed lines, then each vertex and wall line at its
// longest (every number at 11 characters, every distance at 24).
constexpr size_t kSectorRoom = 1024;
constexpr size_t kVertexRoom = 64;
constexpr size_t kWallRoom = 640;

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

int DigitCount(uint64_t v) {
  int n = 1;
  for (; v >= 10000; v /= 10000) n += 4;
  return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// The digits of v, which has `digits` of them, ending at end.
void PutDigits(char* end, uint64_t v) {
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

// n in decimal, right-aligned in width columns; a longer number is written whole.
char* PutNumber(char* at, int64_t n, int width = 0) {
  const uint64_t size = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const int digits = DigitCount(size);
  for (int pad = width - digits - (n < 0); pad > 0; --pad) *at++ = ' ';
  if (n < 0) *at++ = '-';
  PutDigits(at + digits, size);
  return at + digits;
}

// v with `decimals` decimals (2 or 4), a half rounded away from zero, right-aligned in
// width columns. Distances of a level are far inside the 64-bit range of the scaled
// value; a larger one is clamped.
char* PutFixed(char* at, double v, int decimals = 2, int width = 0) {
  const int64_t scale = decimals == 4 ? 10000 : 100;
  const double scaled = std::round(std::fabs(v) * static_cast<double>(scale));
  const uint64_t units =
      scaled < 9.0e18 ? static_cast<uint64_t>(scaled) : static_cast<uint64_t>(9.0e18);
  const bool negative = v < 0 && units != 0;
  const uint64_t whole = units / static_cast<uint64_t>(scale);
  const int digits = DigitCount(whole);
  for (int pad = width - digits - 1 - decimals - negative; pad > 0; --pad) *at++ = ' ';
  if (negative) *at++ = '-';
  PutDigits(at + digits, whole);
  at += digits;
  *at++ = '.';
  uint64_t fraction = units % static_cast<uint64_t>(scale);
  if (decimals == 4) {
    std::memcpy(at, kDigitPairs.text + 2 * (fraction / 100), 2);
    at += 2;
    fraction %= 100;
  }
  std::memcpy(at, kDigitPairs.text + 2 * fraction, 2);
  return at + 2;
}

char* PutDistance(char* at, double v) {
  *at++ = ' ';
  return PutFixed(at, v);
}

char* PutLineEnd(char* at) {
  return Put(at, kLineEnd);
}

// The whole line text, then CR LF, for the few lines of unbounded length.
void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

void AppendNumber(std::string& out, int64_t n) {
  char text[24];
  out.append(text, static_cast<size_t>(PutNumber(text, n) - text));
}

char* PutTexture(char* at, std::string_view label, int index, const LevOffsets& o, int tail) {
  at = Put(at, label);
  at = PutNumber(at, index, 4);
  at = PutDistance(PutDistance(at, o.x), o.y);
  *at++ = ' ';
  return PutNumber(at, tail);
}

char* PutWall(char* at, const LevWall& w) {
  at = Put(at, "  WALL LEFT:");
  at = PutNumber(at, w.left, 4);
  at = Put(at, " RIGHT:");
  at = PutNumber(at, w.right, 4);
  at = PutTexture(at, " MID:", w.middle, w.middleOffsets, w.middleTail);
  at = PutTexture(at, "  TOP:", w.top, w.topOffsets, w.topTail);
  at = PutTexture(at, "  BOT:", w.bottom, w.bottomOffsets, w.bottomTail);
  at = Put(at, "  SIGN:");
  at = PutNumber(at, w.sign, 4);
  at = PutFixed(at, w.signOffsets.x, 2, 9);
  at = PutFixed(at, w.signOffsets.y, 2, 9);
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
  at = PutFixed(at, o.x, 2, 8);
  at = PutFixed(at, o.y, 2, 8);
  at = PutNumber(at, tail, 3);
  return PutLineEnd(at);
}

void AppendSector(std::string& out, const LevSector& s) {
  // The name is the one field of unbounded length.
  out.append("SECTOR ");
  AppendNumber(out, s.number);
  out.append(kLineEnd);
  out.append(" NAME");
  if (!s.name.empty()) out.append(" ").append(s.name);
  out.append(kLineEnd);
  // The rest is written in place into room made for the longest text it can have,
  // then the string is cut to what was written.
  const size_t from = out.size();
  out.resize(from + kSectorRoom + kVertexRoom * s.vertices.size() + kWallRoom * s.walls.size());
  char* at = out.data() + from;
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
  at = PutLineEnd(PutFixed(at, s.secondAltitude, 2, 7));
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
  at = PutLineEnd(at);
  out.resize(static_cast<size_t>(at - out.data()));
}

}  // namespace

std::string DistanceText(double v) {
  char text[40];
  return std::string(text, static_cast<size_t>(PutDistance(text, v) - text));
}

void LevWriter::Begin(const LevHeader& h, const std::vector<LevTexture>& textures,
                      int sectorCount) {
  Line(text_, "LEV " + h.version);
  if (!h.comment.empty()) Line(text_, "#" + h.comment);
  Line(text_, "LEVELNAME " + h.levelName);
  Line(text_, "PALETTE " + h.palette);
  Line(text_, "MUSIC " + h.music);
  char parallax[80];
  char* at = Put(parallax, "PARALLAX ");
  at = PutFixed(at, h.parallaxX, 4);
  *at++ = ' ';
  at = PutFixed(at, h.parallaxZ, 4);
  Line(text_, std::string_view(parallax, static_cast<size_t>(at - parallax)));
  Line(text_, "");
  Line(text_, "");
  text_.append("TEXTURES ");
  AppendNumber(text_, static_cast<int64_t>(textures.size()));
  text_.append(kLineEnd);
  for (const LevTexture& t : textures) Line(text_.append(" TEXTURE: "), t.name);
  Line(text_, "");
  text_.append("NUMSECTORS ");
  AppendNumber(text_, sectorCount);
  text_.append(kLineEnd);
  Line(text_, "");
  declared_ = sectorCount;
  written_ = 0;
}

void LevWriter::Sector(const LevSector& sector) {
  AppendSector(text_, sector);
  ++written_;
  if (text_.size() >= kFlushSize) {
    sink_.Write(text_);
    text_.clear();
  }
}

void LevWriter::End() {
  if (written_ != declared_)
    throw std::logic_error("LEV writer: " + std::to_string(written_) + " sectors written of the " +
                           std::to_string(declared_) + " declared");
  sink_.Write(text_);
  text_.clear();
}

void WriteLevel(const LevLevel& level, LevSink& sink) {
  LevWriter writer(sink);
  writer.Begin(level.header, level.textures, static_cast<int>(level.sectors.size()));
  for (const LevSector& s : level.sectors) writer.Sector(s);
  writer.End();
}

}  // namespace level
