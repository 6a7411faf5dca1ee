#include "level/check_table.h"

#include <stdexcept>

namespace level {
namespace {

constexpr Severity kError = Severity::kError;
constexpr Severity kWarning = Severity::kWarning;

const CheckRow kChecks[] = {
    {kCheckLevMissing,
     kError,
     {},
     "the level's LEV file is in none of the archives (or the folder), nor any --with archive"},
    {kCheckFileMissing,
     kWarning,
     {},
     "the level's O, INF or GOL file is missing: the game takes the replaced level's"},
    {kCheckUnreadable,
     kError,
     {},
     "a file the archive or folder lists cannot be read, such as an entry whose data lies "
     "outside the archive"},
    {kCheckArchive, kError, {}, "an archive whose directory cannot be read"},
};

}  // namespace

void CheckOut::Add(const std::string& file, int line, std::string text) {
  findings_.Add({file, line, row_.severity, std::string(row_.name), std::move(text)});
}

std::span<const CheckRow> CheckTable() {
  return kChecks;
}

const CheckRow& CheckNamed(std::string_view name) {
  for (const CheckRow& row : kChecks)
    if (row.name == name) return row;
  throw std::logic_error("no level check named " + std::string(name));
}

void AddFinding(Findings& findings, std::string_view check, const std::string& file, int line,
                std::string text) {
  CheckOut(findings, CheckNamed(check)).Add(file, line, std::move(text));
}

}  // namespace level
