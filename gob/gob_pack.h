// gobpack: writes GOB archives in the game's own layout and takes single entries out.
//   create ARCHIVE FILE...   add ARCHIVE FILE...   remove ARCHIVE NAME...
//   list [-l] ARCHIVE        extract ARCHIVE [NAME...] [-C DIR] [--force]
// Every rewrite of an archive is planned whole (names, sizes, the lister's limits)
// before a byte is written, streamed through one buffer into a temporary file beside
// the archive and renamed over it only when complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "gob/gob_reader.h"
#include "host/core/dos_files.h"
#include "host/core/program_main.h"

namespace gobpack {

extern const char* const kUsage;

enum class Command { kCreate, kAdd, kRemove, kList, kExtract };

// The program's state: the command line, then the archive as read.
struct GobPack {
  Command command = Command::kList;
  std::string archiveName;
  std::vector<std::string> operands;  // FILEs for create and add, entry NAMEs otherwise
  std::string outputDir;              // -C DIR; empty: the current directory
  bool force = false;                 // --force: extract may replace existing files
  bool longList = false;              // --long, -l: list gives sizes and offsets

  host::InFile archive;
  gob::GobArchive contents;
  std::vector<uint8_t> buffer;
  int skipped = 0;  // entries that extract left out, each with a message

  std::FILE* out = stdout;  // the listing, and the files extract wrote
  std::FILE* err = stderr;  // notes that do not end the run
};

// The command line; a wrong one throws a Stop of status 2 with the usage.
GobPack ParseGobPack(int argc, char** argv);

// Runs the parsed command, listing and naming what it wrote on state.out. Returns 0, or 1 when
// extract skipped an entry; every other failure throws a Stop of status 1 and leaves the
// archive as it was.
int RunCommand(GobPack& state);

// Opens and reads state.archiveName into state.archive and state.contents.
void ReadArchive(GobPack& state);

// A message on state.err that does not end the run: "gobpack: text".
void Note(const GobPack& state, const std::string& text);
// "cannot write PATH: reason", of status 1.
host::Stop WriteFailure(const std::string& path, std::error_code error);

// Stops when the entry's data does not lie wholly inside the archive.
void CheckEntryData(const GobPack& state, const gob::GobEntry& entry);

// The commands.
void WriteArchive(GobPack& state);  // create, add and remove
void ListArchive(GobPack& state);
void ExtractEntries(GobPack& state);

// The whole program: parses the command line and runs the command.
int RunGobpack(int argc, char** argv);

}  // namespace gobpack
