// The check of an archive's level list against the levels it can find.
#include "level/level_checks.h"

namespace level {

void CheckListedLevels(const CheckedList& list, CheckOut& out) {
  for (const LevelListEntry& e : list.list.levels)
    if (!e.name.empty() && !list.files->Find(e.name + ".LEV"))
      out.Add(list.file.shown, e.line,
              "level " + e.name + ": no " + e.name + ".LEV in " + list.files->First().Name() +
                  " or any --with archive");
}

}  // namespace level
