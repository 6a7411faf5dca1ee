#include "level/check_levels.h"

#include <string_view>

#include "host/core/text.h"
#include "level/check_table.h"
#include "level/checked_level.h"
#include "level/lev_reader.h"
#include "level/level_list.h"
#include "level/level_text.h"

namespace level {
namespace {

constexpr const char* kLevelListName = "JEDI.LVL";

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The bytes of a file found; one that cannot be read is reported as unreadable.
std::optional<std::vector<uint8_t>> ReadFound(const FoundFile& found, Findings& out) {
  try {
    return found.Read();
  } catch (const SourceError& e) {
    AddFinding(out, kCheckUnreadable, found.Shown(), 0, e.what());
    return std::nullopt;
  }
}

// Finds a file of the level and reads it; a missing file is reported under
// missingCheck, one that cannot be read as unreadable. Nothing unless it was read.
std::optional<std::vector<uint8_t>> FindFile(const SourceChain& files, const std::string& name,
                                             std::string_view missingCheck, LevelFile& file,
                                             Findings& out) {
  file.name = name;
  file.found = files.Find(name);
  if (!file.found) {
    file.shown = files.First().Shown(name);
    AddFinding(
        out, missingCheck, file.shown, 0,
        "no " + name + " in " + files.First().Name() + " or any --with archive" +
            (missingCheck == kCheckFileMissing ? "; the game takes the replaced level's" : ""));
    return std::nullopt;
  }
  file.shown = file.found->Shown();
  return ReadFound(*file.found, out);
}

// The faults a reader collected, each under its own check. A text whose magic line is
// wrong is refused by the game whole, so its records are not checked further: false.
template <typename Faults>
bool ReportFaults(const Faults& faults, const std::string& shown, Findings& out) {
  bool magic = false;
  for (const auto& fault : faults) {
    AddFinding(out, fault.check, shown, fault.line, fault.text);
    magic = magic || fault.check == kCheckMagic;
  }
  return !magic;
}

// A file read by a reader that collects TextFaults: its records, unless its magic line
// is wrong.
template <typename File>
std::optional<File> Reported(File file, const std::string& shown, Findings& out) {
  out.CountLeftOut(static_cast<size_t>(file.faults.leftOut), Severity::kError);
  if (!ReportFaults(file.faults.list, shown, out)) return std::nullopt;
  return file;
}

void LoadTextures(CheckedLevel& level, Findings& out) {
  for (const LevTexture& t : level.lev->textures) {
    TextureFile& file = level.textures.emplace_back();
    file.name = t.name;
    file.line = t.line;
    file.found = level.files->Find(t.name);
    if (!file.found) continue;
    if (std::optional<std::vector<uint8_t>> bytes = ReadFound(*file.found, out))
      file.header = ReadBmHeader(*bytes, &file.fault);
  }
}

// Runs every check of the table that looks at that kind of subject.
template <typename Check, typename Subject>
void RunChecks(const Subject& subject, Findings& out) {
  for (const CheckRow& row : CheckTable())
    if (const Check* run = std::get_if<Check>(&row.run)) {
      CheckOut checkOut(out, row);
      (*run)(subject, checkOut);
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
  if (auto bytes = FindFile(files, name + ".LEV", kCheckLevMissing, level.levFile, out)) {
    LevRead read = ReadLevelLeniently(AsText(*bytes));
    // What the reader takes with a notice (blanks before the magic line) the game refuses.
    const bool noticed = ReportFaults(read.level.warnings, level.levFile.shown, out);
    std::optional<LevRead> kept = Reported(std::move(read), level.levFile.shown, out);
    if (kept && noticed) level.lev = std::move(kept->level);
  }
  if (auto bytes = FindFile(files, name + ".O", kCheckFileMissing, level.objectsFile, out))
    level.objects = Reported(ReadObjectFile(AsText(*bytes)), level.objectsFile.shown, out);
  if (auto bytes = FindFile(files, name + ".INF", kCheckFileMissing, level.infFile, out))
    level.inf = Reported(ReadInfFile(AsText(*bytes)), level.infFile.shown, out);
  if (auto bytes = FindFile(files, name + ".GOL", kCheckFileMissing, level.goalsFile, out))
    level.goals = Reported(ReadGoalFile(AsText(*bytes)), level.goalsFile.shown, out);
  if (level.lev) LoadTextures(level, out);
  RunChecks<LevelCheck>(level, out);
}

size_t CheckArchiveLevels(const SourceChain& files, Findings& out) {
  std::vector<std::string> names;  // the levels to check, each once
  auto add = [&names](const std::string& name) {
    for (const std::string& n : names)
      if (host::EqualIgnoringCase(n, name)) return;
    names.push_back(name);
  };
  bool listed = false;
  // The list is the first source's own: a --with archive's lists the game's levels.
  if (std::optional<std::string> stored = files.First().Find(kLevelListName)) {
    CheckedList list;
    list.files = &files;
    list.file.name = *stored;
    list.file.found = FoundFile{&files.First(), *stored};
    list.file.shown = list.file.found->Shown();
    std::optional<LevelList> read;
    if (std::optional<std::vector<uint8_t>> bytes = ReadFound(*list.file.found, out))
      read = Reported(ReadLevelList(AsText(*bytes)), list.file.shown, out);
    if (read) {
      list.list = std::move(*read);
      listed = true;
      RunChecks<ListCheck>(list, out);
      for (const LevelListEntry& e : list.list.levels)
        if (!e.name.empty() && files.Find(e.name + ".LEV")) add(e.name);
    }
  }
  if (!listed)
    for (const std::string& name : files.First().Names())
      if (IsLevName(name)) add(name.substr(0, name.size() - 4));
  if (names.empty() && !listed)
    AddFinding(out, kCheckLevMissing, files.First().Name(), 0,
               "no JEDI.LVL and no .LEV file: not a level's archive");
  for (const std::string& name : names) CheckNamedLevel(files, name, out);
  return names.size();
}

void ReportUnreadableArchive(const std::string& shown, const std::string& why, Findings& out) {
  AddFinding(out, kCheckArchive, shown, 0, why);
}

}  // namespace level
