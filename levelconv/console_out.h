// The converter's console: its messages and progress go to standard output, or into a
// string when a test or a benchmark runs the conversion in-process.
#pragma once

#include <string>
#include <string_view>

namespace levelconv {

class ConsoleOut {
 public:
  ConsoleOut() = default;
  explicit ConsoleOut(std::string* capture) : capture_(capture) {}

  void Put(std::string_view text);
  void Line(std::string_view text);
  // "Sector " and s right-aligned in 4 columns, then a carriage return alone, so that
  // the next progress line overwrites this one.
  void SectorProgress(int sector);

 private:
  std::string* capture_ = nullptr;
};

}  // namespace levelconv
