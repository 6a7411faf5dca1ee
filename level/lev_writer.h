// Writes the DF level file "LEV 2.1" from its records: plain text, every line ending
// in CR LF. The layout is gorvex's:
//
//   LEV 2.1, the comment, LEVELNAME, PALETTE, MUSIC, PARALLAX (four decimals), two
//   empty lines; TEXTURES n and one " TEXTURE: NAME" line each, an empty line;
//   NUMSECTORS n, an empty line; then each sector's block and an empty line.
//
// Distances have two decimals, a half rounded away from zero; integers are
// right-aligned in their columns where the layout gives them, and written whole when
// longer.
//
// The text is streamed: header and textures, then one sector at a time, so that a
// converter holds one sector at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "level/lev_records.h"

namespace level {

// A blank, then v with two decimals, a half rounded away from zero.
std::string DistanceText(double v);

// Where the level text goes: a file, or a string in tests and benchmarks.
class LevSink {
 public:
  virtual ~LevSink() = default;
  virtual void Write(std::string_view text) = 0;
};

class StringSink : public LevSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class LevWriter {
 public:
  explicit LevWriter(LevSink& sink) : sink_(sink) {}

  // Everything up to the first sector's block.
  void Begin(const LevHeader& header, const std::vector<LevTexture>& textures, int sectorCount);
  void Sector(const LevSector& sector);
  // Hands the rest of the text to the sink. Throws std::logic_error when the sectors
  // written are not the count that Begin gave.
  void End();

 private:
  // Hands the text to the sink once it holds this much.
  static constexpr size_t kFlushSize = 1 << 16;

  // At least n bytes to write into after the text.
  char* Room(size_t n);
  // The text now ends at end, which lies in the room.
  void Written(const char* end) { length_ = static_cast<size_t>(end - text_.data()); }
  void Append(std::string_view text);
  void Line(std::string_view text);
  void Flush();

  LevSink& sink_;
  // The text is text_'s first length_ bytes; the rest is room kept from one sector to
  // the next, so that it is not cleared again for each.
  std::string text_;
  size_t length_ = 0;
  int declared_ = 0;
  int written_ = 0;
};

// The whole level, through a LevWriter.
void WriteLevel(const LevLevel& level, LevSink& sink);

}  // namespace level
