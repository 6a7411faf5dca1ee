// The checks of a level's scripts against its sectors and goals. A script addresses a
// sector only by its name, so every name it uses must name a sector of the LEV, and
// only one.
#include <unordered_map>

#include "host/core/text.h"
#include "level/level_checks.h"

namespace level {
namespace {

// The sectors of each name, by the name in capitals; sectors without a name are left
// out, as no script can address them.
using SectorNames = std::unordered_map<std::string, std::vector<size_t>>;

SectorNames NamesOf(const LevLevel& lev) {
  SectorNames names;
  for (size_t i = 0; i < lev.sectors.size(); ++i)
    if (!lev.sectors[i].name.empty()) names[host::UpperAscii(lev.sectors[i].name)].push_back(i);
  return names;
}

const std::vector<size_t>* Named(const SectorNames& names, std::string_view name) {
  auto it = names.find(host::UpperAscii(name));
  return it == names.end() ? nullptr : &it->second;
}

std::string TargetText(const InfTarget& t) {
  return t.wall < 0 ? "\"" + t.sector + "\""
                    : "\"" + t.sector + "(" + std::to_string(t.wall) + ")\"";
}

// What is wrong with addressing that sector (and wall, when not -1); empty when the
// LEV has it.
std::string AddressFault(const LevLevel& lev, const SectorNames& names, const std::string& sector,
                         int32_t wall) {
  const std::vector<size_t>* found = Named(names, sector);
  if (!found) return "no sector is named \"" + sector + "\"";
  if (wall < 0) return "";
  const size_t walls = lev.sectors[found->front()].walls.size();
  if (static_cast<size_t>(wall) >= walls)
    return "sector \"" + sector + "\" (sector " + std::to_string(found->front()) +
           ") has no wall " + std::to_string(wall) + " (" + std::to_string(walls) + " walls)";
  return "";
}

bool AddressesSector(const InfItem& item) {
  return item.kind == kInfSector || item.kind == kInfLine;
}

const InfClass* CompleteElevator(const InfFile& inf) {
  for (const InfItem& item : inf.items)
    if (item.kind == kInfSector && SameSectorName(item.name, kCompleteElevator))
      for (const InfClass& c : item.classes)
        if (c.kind == "elevator") return &c;
  return nullptr;
}

}  // namespace

bool SameSectorName(std::string_view a, std::string_view b) {
  return host::EqualIgnoringCase(a, b);
}

void CheckInfAddresses(const CheckedLevel& level, CheckOut& out) {
  if (!level.inf || !level.lev) return;
  const SectorNames names = NamesOf(*level.lev);
  for (const InfItem& item : level.inf->items) {
    if (!AddressesSector(item)) continue;
    const std::string fault =
        AddressFault(*level.lev, names, item.name, item.kind == kInfLine ? item.num : -1);
    if (item.kind == kInfLine && item.num < 0 && fault.empty())
      out.Add(level.infFile.shown, item.line, "a line item without num:, the wall it is on");
    else if (!fault.empty())
      out.Add(level.infFile.shown, item.line, "item: " + item.kind + ": " + fault);
  }
}

void CheckInfNamesUnique(const CheckedLevel& level, CheckOut& out) {
  if (!level.inf || !level.lev) return;
  const SectorNames names = NamesOf(*level.lev);
  std::unordered_map<std::string, bool> reported;
  auto check = [&](const std::string& name, int line) {
    const std::vector<size_t>* found = Named(names, name);
    if (!found || found->size() < 2 || reported[host::UpperAscii(name)]) return;
    reported[host::UpperAscii(name)] = true;
    std::string sectors;
    for (size_t i : *found) sectors += (sectors.empty() ? "" : ", ") + std::to_string(i);
    out.Add(level.infFile.shown, line,
            "\"" + name + "\" names " + std::to_string(found->size()) + " sectors (" + sectors +
                "): the game sends its messages to one of them");
  };
  for (const InfItem& item : level.inf->items) {
    if (AddressesSector(item)) check(item.name, item.line);
    for (const InfClass& c : item.classes) {
      for (const InfClient& client : c.clients) check(client.target.sector, client.line);
      for (const InfMessage& m : c.messages) check(m.target.sector, m.line);
    }
  }
}

void CheckInfTargets(const CheckedLevel& level, CheckOut& out) {
  if (!level.inf || !level.lev) return;
  const SectorNames names = NamesOf(*level.lev);
  auto check = [&](const char* key, const InfTarget& target, int line) {
    const std::string fault = AddressFault(*level.lev, names, target.sector, target.wall);
    if (!fault.empty())
      out.Add(level.infFile.shown, line,
              std::string(key) + " " + TargetText(target) + ": " + fault);
  };
  for (const InfItem& item : level.inf->items)
    for (const InfClass& c : item.classes) {
      for (const InfClient& client : c.clients) check("client:", client.target, client.line);
      for (const InfMessage& m : c.messages) check("message:", m.target, m.line);
    }
}

void CheckCompleteElevator(const CheckedLevel& level, CheckOut& out) {
  // Without an INF the game takes the replaced level's, which may have one.
  if (!level.goals || !level.inf || CompleteElevator(*level.inf)) return;
  for (const Goal& g : level.goals->goals)
    if (g.kind == kGoalTrigger) {
      out.Add(level.goalsFile.shown, g.line,
              "goal " + std::to_string(g.number) +
                  " (TRIG) needs an elevator named \"complete\", "
                  "and " +
                  level.infFile.shown + " has none: the level cannot be completed");
      return;
    }
}

void CheckCompleteStop(const CheckedLevel& level, CheckOut& out) {
  if (!level.inf) return;
  const InfClass* c = CompleteElevator(*level.inf);
  if (!c || (!c->stops.empty() && c->stops.back().action == InfStopAction::kComplete)) return;
  out.Add(level.infFile.shown, c->line,
          "the elevator \"complete\" has no last stop with complete: the level cannot end");
}

void CheckTriggersAct(const CheckedLevel& level, CheckOut& out) {
  if (!level.inf) return;
  for (const InfItem& item : level.inf->items)
    for (const InfClass& c : item.classes)
      if (c.kind == "trigger" && c.clients.empty() && c.messages.empty())
        out.Add(level.infFile.shown, c.line, "a trigger without client: or message: does nothing");
}

}  // namespace level
