// The checks of a level's goals, alone and against its scripts.
#include <map>

#include "level/level_checks.h"

namespace level {

void CheckGoalNumbers(const CheckedLevel& level, CheckOut& out) {
  if (!level.goals) return;
  std::map<int32_t, int> firstLine;
  for (const Goal& g : level.goals->goals) {
    auto [it, added] = firstLine.emplace(g.number, g.line);
    if (!added)
      out.Add(level.goalsFile.shown, g.line,
              "goal " + std::to_string(g.number) + " again (first on line " +
                  std::to_string(it->second) + ")");
  }
}

void CheckGoalsFired(const CheckedLevel& level, CheckOut& out) {
  // Without an INF the game takes the replaced level's, whose messages are unknown.
  if (!level.goals || !level.inf) return;
  for (const Goal& g : level.goals->goals) {
    if (g.kind != kGoalTrigger) continue;
    bool fired = false;
    for (const InfItem& item : level.inf->items)
      for (const InfClass& c : item.classes)
        for (const InfMessage& m : c.messages)
          fired = fired || (m.message == kGoalMessage && m.goal == g.trigger &&
                            SameSectorName(m.target.sector, kCompleteElevator));
    if (!fired)
      out.Add(level.goalsFile.shown, g.line,
              "goal " + std::to_string(g.number) + " (TRIG: " + std::to_string(g.trigger) +
                  ") is completed by no message: to \"complete\" in " + level.infFile.shown);
  }
}

}  // namespace level
