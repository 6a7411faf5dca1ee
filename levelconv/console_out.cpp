/*
 * Appends text to the capture string when there is one and otherwise writes it to standard output;
 * the other methods reach either place through Put.
 */
#include "levelconv/console_out.h"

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
  // The longest int takes 11 characters, so the text always fits.
  char text[24];
  int n = std::snprintf(text, sizeof text, "Sector %4d\r", sector);
  Put(std::string_view(text, static_cast<size_t>(n)));
}

void ConsoleOut::EndProgress() {
  if (terminal_) Put("\n");
}

}  // namespace levelconv
