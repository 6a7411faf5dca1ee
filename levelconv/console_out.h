// The converter's console: its messages and progress go to standard output, or into a
// string when a test or a benchmark runs the conversion in-process.
#pragma once

#include <string>
#include <string_view>

namespace levelconv {

class ConsoleOut {
 public:
  // Standard output; progress is ended with a line end when it is a terminal.
  ConsoleOut();
  // Into capture, as if standard output were not a terminal.
  explicit ConsoleOut(std::string* capture) : capture_(capture) {}

  void Put(std::string_view text);
  void Line(std::string_view text);
  // "Sector " and s right-aligned in 4 columns, then a carriage return alone, so that
  // the next progress line overwrites this one.
  void SectorProgress(int sector);
  // After the last progress of the run: a line end on a terminal, so that the shell's
  // prompt does not overwrite it; nothing in batch use, where the output is as the
  // DOS program's.
  void EndProgress();

 private:
  std::string* capture_ = nullptr;
  bool terminal_ = false;
};

}  // namespace levelconv
