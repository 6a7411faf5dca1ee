#include "level/level_list.h"

#include <optional>

namespace level {
namespace {

// Columns of a title and of a name with their commas, as the game's own list is laid out.
constexpr size_t kTitleWidth = 14;
constexpr size_t kNameWidth = 9;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

const std::string& Writable(const std::string& text, bool commas, std::string_view what) {
  if (Trimmed(text) != text || text.find_first_of(commas ? "\n" : ",\n") != std::string::npos)
    throw std::invalid_argument(std::string(what) + " " + Quoted(text) +
                                " would not read back as written");
  return text;
}

}  // namespace

std::string UnusedLevelPath(std::string_view name) {
  return "L:\\LEVELS\\" + std::string(name) + "\\";
}

LevelList ReadLevelList(std::string_view text) {
  LevelList list;
  TextReader in(text, kLevelListSyntax, list.faults);
  if (in.AtEnd() || !SameKeyword(in.Word(0), "LEVELS")) {
    in.Fault(kCheckMagic,
             "not a level list: expected LEVELS and the count as the first line, "
             "found " +
                 (in.AtEnd() ? std::string("an empty file") : Quoted(in.Word(0))));
    return list;
  }
  list.countLine = in.Line();
  const std::optional<int32_t> count = in.Count(1, "LEVELS");
  for (in.Advance(); !in.AtEnd(); in.Advance()) {
    const std::string_view line = in.Text();
    const size_t last = line.rfind(',');
    if (last == std::string_view::npos) {
      in.Fault(kCheckParse, "expected a level: title, name, path; found " + Quoted(line));
      continue;
    }
    LevelListEntry& e = list.levels.emplace_back();
    e.line = in.Line();
    const size_t before = last == 0 ? std::string_view::npos : line.rfind(',', last - 1);
    if (before == std::string_view::npos) {
      e.title = Trimmed(line.substr(0, last));
      e.name = Trimmed(line.substr(last + 1));
    } else {
      e.title = Trimmed(line.substr(0, before));
      e.name = Trimmed(line.substr(before + 1, last - before - 1));
      e.path = Trimmed(line.substr(last + 1));
    }
    if (e.name.empty()) in.Fault(kCheckParse, "expected the level's file name after its title");
  }
  CheckCount(list.faults, list.countLine, "LEVELS", count, list.levels.size(), "level");
  return list;
}

std::string WriteLevelList(const LevelList& list) {
  std::string out;
  AppendLine(out, "LEVELS " + std::to_string(list.levels.size()));
  for (const LevelListEntry& e : list.levels) {
    if (e.name.empty()) throw std::invalid_argument("a level of the list without a name");
    std::string line = Padded(Writable(e.title, true, "a title") + ",", kTitleWidth) +
                       Padded(Writable(e.name, false, "a level name") + ",", kNameWidth) +
                       Writable(e.path, false, "a path");
    AppendLine(out, Trimmed(line));
  }
  return out;
}

}  // namespace level
