// A whole GOB directory read at once, with the checks and limits of the lister, for the
// programs that rewrite or take single entries out of an archive. The directory is at
// most 65536 entries of 21 bytes; the entries' data is never read here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gob/gob_directory.h"
#include "host/core/dos_files.h"

namespace gob {

struct GobArchive {
  GobHeader header;
  std::vector<GobEntry> entries;  // in directory order
  int64_t fileSize = 0;
};

// The directory of an open archive, accepted as the lister accepts it: the signature
// "GOB", a directory offset from 0 to 2^28 with the count and every entry inside the
// file, a count from 0 to 65536 and every data offset from 0 to 2^28. Nothing when
// one of these fails; why then says which, as a phrase ("not a GOB archive").
std::optional<GobArchive> ReadGobArchive(const host::InFile& file, std::string* why);

// True when the entry's data (a size of 0 or more) lies wholly inside the archive.
bool HoldsEntryData(const GobArchive& archive, const GobEntry& entry);

// True when the archive has the game's own layout, the one the writer makes: "GOB\n",
// the entries' data one after another from offset 8 in directory order, the directory
// right after them and nothing after the directory.
bool HasGameLayout(const GobArchive& archive);

}  // namespace gob
