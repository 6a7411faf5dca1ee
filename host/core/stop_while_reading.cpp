/*
 * Appends a line naming the file to a copy of the Stop, whose status and stream stay unchanged.
 */
#include "host/core/stop_while_reading.h"

#include "host/core/exit_hooks.h"

namespace host {

Stop NamingFile(Stop stop, const std::string& file) {
  stop.text += "\n" + ProgramName() + ": while reading " + file;
  return stop;
}

}  // namespace host
