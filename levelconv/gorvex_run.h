// gorvex's main sequence: command line, WAD, lumps, then secbase.lev in the current
// directory, which appears only when the conversion is complete.
#pragma once

#include <string>
#include <vector>

#include "level/lev_writer.h"
#include "levelconv/gorvex_state.h"

namespace levelconv {

constexpr const char* kLevelFileName = "secbase.lev";

// The header lines that gorvex writes.
level::LevHeader GorvexHeader();

// Writes the level of the loaded map: header, lists, textures, sector count and the
// sectors, with the console progress.
void WriteLevel(Gorvex& g, level::LevSink& sink);

// The whole run over the program's arguments (without the program name); every
// message is printed on g.console. Returns the exit status: 0
// after a complete conversion, 2 after the usage text, 1 after any other message.
// With a sink, the level text goes there and no file is written (tests, benchmarks).
int RunGorvex(Gorvex& g, const std::vector<std::string>& args, level::LevSink* sink = nullptr);

}  // namespace levelconv
