// goblist: prints a GOB archive's directory and writes every entry out as a file of
// the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "gob/gob_copy.h"
#include "gob/gob_directory.h"
#include "host/core/dos_files.h"

namespace goblist {

// Every way the lister stops early; the text follows "Error: ".
enum class GobError {
  kNone,
  kMissingArguments,
  kCantOpen,
  kNotGob,
  kDirBelow,
  kDirAbove,
  kBadCount,
  kCantReadEntry,
  kStartBelow,
  kStartAbove,
  kCantWriteEntry,
};

const char* GobErrorText(GobError error);

// The program's state: the archive, its directory position and the two buffers that
// are all the memory a run needs, whatever the archive's size.
struct GobList {
  std::string archiveName;
  host::InFile archive;
  GobHeader header;
  int32_t nEntries = 0;
  int64_t entryPos = 0;  // of the entry being read
  std::array<uint8_t, kEntrySize> entryBuf{};
  std::array<uint8_t, kCopyBufferSize> copyBuf{};
  int32_t listed = 0;     // entry lines printed
  int32_t extracted = 0;  // entries written out as files
  // The current directory's names, read once at the first entry: looking each name up
  // in the directory anew made extracting thousands of entries quadratic.
  std::optional<host::DirectoryIndex> outputDir;
};

// Opens state.archiveName, prints the heading and one line per entry on out and writes
// each entry whose name is a plain, writable file name into the current directory.
// Stops at the first error and returns it; what was printed and extracted stays.
GobError ListGob(GobList& state, std::FILE* out);

// The whole program: argv[1] names the archive, further arguments are ignored. An error
// is printed as "Error: <text>" on out. Returns the exit status: 0 after the whole
// directory, 255 after an error.
int RunGoblist(int argc, char** argv, std::FILE* out);

}  // namespace goblist
