// goblist: prints a GOB archive's directory and writes every entry out as a file of
// the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

// Exit statuses: after a run over the whole directory in which an entry was not
// extracted whole (skipped, or cut by the end of the archive); after an error, which
// stops the run at once.
constexpr int kIncompleteStatus = 1;
constexpr int kErrorStatus = 255;

// The stop for an error: "Error: " and the text on standard output, status 255.
host::Stop GobStop(const char* text);

// Directory entries are read this many at a time: a read of each 21-byte entry of its
// own cost as much time as copying an entry of 64 KiB.
constexpr int kEntriesPerRead = 780;

// The program's state: the archive, its directory position and the buffers that are all
// the memory a run needs, whatever the archive's size.
struct GobList {
  std::string archiveName;
  host::InFile archive;
  gob::GobHeader header;
  int32_t nEntries = 0;
  int64_t entryPos = 0;          // of the entry being read
  std::vector<uint8_t> entries;  // directory entries read from entriesPos on
  int64_t entriesPos = 0;
  std::vector<uint8_t> copyBuf;  // of gob::kCopyBufferSize bytes
  int32_t listed = 0;            // entry lines printed
  int32_t extracted = 0;         // entries written out as files
  int32_t skipped = 0;           // entries not extracted, each named on err
  int32_t cut = 0;               // entries the end of the archive cut short, each named on err
  // The current directory's names, read once at the first entry: looking each name up
  // in the directory anew made extracting thousands of entries quadratic.
  std::optional<host::DirectoryIndex> outputDir;
  std::FILE* out = stdout;  // the listing
  std::FILE* err = stderr;  // why the archive cannot be read, skipped and cut entries
};

// Opens state.archiveName, prints the heading and one line per entry on state.out and
// writes each entry whose name is a plain, writable file name into the current
// directory; an entry that cannot be written is named on state.err with the reason, and
// so is one that the end of the archive cuts short (the bytes that exist are written).
// Returns 0 when every entry was extracted whole, else kIncompleteStatus after a line on
// state.err that counts the entries. Throws GobStop at the first error; what was
// printed and extracted stays.
int ListGob(GobList& state);

// The whole program: argv[1] names the archive, further arguments are ignored.
// Returns ListGob's status; throws GobStop after an error.
int RunGoblist(int argc, char** argv);

}  // namespace goblist
