// The DF level file "LEV 2.1": plain text, every line ending in CR LF. Distances are
// DOOM units divided by 8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "levelconv/sector_build.h"
#include "levelconv/texture_list.h"

namespace levelconv {

// A blank, then v / 8 with two decimals, a half rounded away from zero.
std::string DistanceText(int16_t v);

void AppendHeader(std::string& out);  // lines 1 to 8
void AppendTextures(std::string& out, const TextureList& list);
void AppendSectorCount(std::string& out, int count);
void AppendSector(std::string& out, const SectorBuild& sector);

// Where the level text goes: the output file, or a string in tests and benchmarks.
class LevelSink {
 public:
  virtual ~LevelSink() = default;
  virtual void Write(std::string_view text) = 0;
};

class StringSink : public LevelSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace levelconv
