// The level checks run over the levels of an archive or folder: those its JEDI.LVL
// names, else every .LEV it holds; each level's files found through the whole chain of
// sources, the first source before the further ones.
#pragma once

#include <cstddef>
#include <string>

#include "level/file_source.h"
#include "level/findings.h"

namespace level {

// Checks the levels of the chain's first source; returns how many were checked.
size_t CheckArchiveLevels(const SourceChain& files, Findings& out);

// Checks the one level of that name (NAME of NAME.LEV).
void CheckNamedLevel(const SourceChain& files, const std::string& name, Findings& out);

// A source that cannot be opened as an archive (its directory lies outside it, say),
// reported under the check of unreadable archives.
void ReportUnreadableArchive(const std::string& shown, const std::string& why, Findings& out);

}  // namespace level
