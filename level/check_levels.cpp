#include "level/check_levels.h"

#include "host/core/text.h"
#include "level/check_table.h"
#include "level/checked_level.h"

namespace level {
namespace {

// Finds a file of the level and reads it; a missing file is reported under
// missingCheck, one that cannot be read as unreadable. The bytes go to *bytes.
LevelFile FindFile(const SourceChain& files, const std::string& name, std::string_view missingCheck,
                   std::vector<uint8_t>* bytes, Findings& out) {
  LevelFile file;
  file.name = name;
  file.found = files.Find(name);
  if (!file.found) {
    file.shown = files.First().Shown(name);
    AddFinding(
        out, missingCheck, file.shown, 0,
        "no " + name + " in " + files.First().Name() + " or any --with archive" +
            (missingCheck == kCheckFileMissing ? "; the game takes the replaced level's" : ""));
    return file;
  }
  file.shown = file.found->Shown();
  try {
    *bytes = file.found->Read();
    file.read = true;
  } catch (const SourceError& e) {
    AddFinding(out, kCheckUnreadable, file.shown, 0, e.what());
  }
  return file;
}

void RunLevelChecks(const CheckedLevel& level, Findings& out) {
  for (const CheckRow& row : CheckTable())
    if (const LevelCheck* run = std::get_if<LevelCheck>(&row.run)) {
      CheckOut checkOut(out, row);
      (*run)(level, checkOut);
    }
}

bool IsLevName(const std::string& name) {
  return name.size() > 4 && host::EqualIgnoringCase(name.substr(name.size() - 4), ".LEV");
}

}  // namespace

void CheckNamedLevel(const SourceChain& files, const std::string& name, Findings& out) {
  CheckedLevel level;
  level.name = name;
  level.files = &files;
  std::vector<uint8_t> bytes;
  level.lev = FindFile(files, name + ".LEV", kCheckLevMissing, &bytes, out);
  level.objects = FindFile(files, name + ".O", kCheckFileMissing, &bytes, out);
  level.inf = FindFile(files, name + ".INF", kCheckFileMissing, &bytes, out);
  level.goals = FindFile(files, name + ".GOL", kCheckFileMissing, &bytes, out);
  RunLevelChecks(level, out);
}

size_t CheckArchiveLevels(const SourceChain& files, Findings& out) {
  size_t levels = 0;
  for (const std::string& name : files.First().Names()) {
    if (!IsLevName(name)) continue;
    CheckNamedLevel(files, name.substr(0, name.size() - 4), out);
    ++levels;
  }
  if (levels == 0)
    AddFinding(out, kCheckLevMissing, files.First().Name(), 0,
               "no JEDI.LVL and no .LEV file: not a level's archive");
  return levels;
}

void ReportUnreadableArchive(const std::string& shown, const std::string& why, Findings& out) {
  AddFinding(out, kCheckArchive, shown, 0, why);
}

}  // namespace level
