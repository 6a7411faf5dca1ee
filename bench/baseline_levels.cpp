// The floor of levcheck: a level's files read with the toolkit's readers and nothing
// checked. baseline_levels FOLDER/NAME.LEV reads NAME.LEV, NAME.O, NAME.INF and
// NAME.GOL beside it, as levcheck reads them, and prints what they hold.
#include <cstdio>
#include <string>
#include <string_view>

#include "host/core/dos_files.h"
#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/lev_reader.h"
#include "level/o_file.h"

namespace {

std::string Text(const std::string& name) {
  std::optional<std::vector<uint8_t>> bytes = host::ReadWholeFile(name);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string lev = argv[1];
  const std::string stem = lev.substr(0, lev.size() - 4);
  const level::LevRead read = level::ReadLevelLeniently(Text(lev));
  const level::ObjectFile objects = level::ReadObjectFile(Text(stem + ".O"));
  const level::InfFile scripts = level::ReadInfFile(Text(stem + ".INF"));
  const level::GoalFile goals = level::ReadGoalFile(Text(stem + ".GOL"));
  std::printf("%zu sectors, %zu objects, %zu items, %zu goals\n", read.level.sectors.size(),
              objects.objects.size(), scripts.items.size(), goals.goals.size());
  return 0;
}
