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
#include "host/core/program_main.h"

namespace goblist {

// The texts that follow "Error: " when the lister stops early.
inline constexpr const char* kMissingArguments = "missing arguments";
inline constexpr const char* kCantOpen = "can't open GOB file";
inline constexpr const char* kNotGob = "not a GOB file";
inline constexpr const char* kDirBelow = "Bad GOB dir <";
inline constexpr const char* kDirAbove = "Bad GOB dir >";
inline constexpr const char* kBadCount = "Bad number of entries";
inline constexpr const char* kCantReadEntry = "Can't read GOB entry";
inline constexpr const char* kStartBelow = "Bad GOB start <";
inline constexpr const char* kStartAbove = "Bad GOB start >";
inline constexpr const char* kCantWriteEntry = "Can't write GOB entry";

// Exit status after an error.
constexpr int kErrorStatus = 255;

// The stop for an error: "Error: " and the text on standard output, status 255.
host::Stop GobStop(const char* text);

// The program's state: the archive, its directory position and the two buffers that
// are all the memory a run needs, whatever the archive's size.
struct GobList {
  std::string archiveName;
  host::InFile archive;
  gob::GobHeader header;
  int32_t nEntries = 0;
  int64_t entryPos = 0;  // of the entry being read
  std::array<uint8_t, gob::kEntrySize> entryBuf{};
  std::array<uint8_t, gob::kCopyBufferSize> copyBuf{};
  int32_t listed = 0;     // entry lines printed
  int32_t extracted = 0;  // entries written out as files
  // The current directory's names, read once at the first entry: looking each name up
  // in the directory anew made extracting thousands of entries quadratic.
  std::optional<host::DirectoryIndex> outputDir;
  std::FILE* out = stdout;  // the listing
  std::FILE* err = stderr;  // why the archive cannot be read, and skipped entries
};

// Opens state.archiveName, prints the heading and one line per entry on state.out and
// writes each entry whose name is a plain, writable file name into the current
// directory; an entry that cannot be written is named on state.err with the reason.
// Throws GobStop at the first error; what was printed and extracted stays.
void ListGob(GobList& state);

// The whole program: argv[1] names the archive, further arguments are ignored.
// Returns 0 after the whole directory; throws GobStop after an error.
int RunGoblist(int argc, char** argv);

}  // namespace goblist
