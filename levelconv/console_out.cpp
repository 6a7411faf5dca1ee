#include "levelconv/console_out.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "host/core/console.h"

namespace levelconv {

ConsoleOut::ConsoleOut() : terminal_(host::StdoutIsTerminal()) {}

void ConsoleOut::Put(std::string_view text) {
  if (capture_) {
    capture_->append(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

void ConsoleOut::Line(std::string_view text) {
  Put(text);
  Put("\n");
}

void ConsoleOut::SectorProgress(int sector) {
  // Formatted by hand: snprintf took a twelfth of a conversion's instructions for the
  // two progress lines of every sector.
  constexpr std::string_view kLabel = "Sector ";
  constexpr size_t kColumns = 4;
  char digits[16];
  char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, sector).ptr;
  const size_t n = static_cast<size_t>(digitsEnd - digits);
  char text[32];
  char* p = std::copy(kLabel.begin(), kLabel.end(), text);
  p = std::fill_n(p, n < kColumns ? kColumns - n : 0, ' ');
  p = std::copy(digits, digitsEnd, p);
  *p++ = '\r';
  Put(std::string_view(text, static_cast<size_t>(p - text)));
}

void ConsoleOut::EndProgress() {
  if (terminal_) Put("\n");
}

}  // namespace levelconv
