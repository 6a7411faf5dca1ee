// A run-time stop that came while a program read a file keeps its text and status and
// gains a second line that names the file: "NAME: while reading FILE".
#pragma once

#include <string>

#include "host/core/program_main.h"

namespace host {

Stop NamingFile(Stop stop, const std::string& file);

// Runs read and returns what it returns; a Stop it throws is thrown on naming file.
template <typename Read>
auto WhileReading(const std::string& file, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const Stop& stop) {
    throw NamingFile(stop, file);
  }
}

}  // namespace host
