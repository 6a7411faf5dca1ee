#include "wadlevel/mission_tally.h"

namespace wadlevel {
namespace {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kLeftOut:
      return "left out";
    case Outcome::kApproximated:
      return "approximated";
    case Outcome::kMissing:
      return "missing";
  }
  return "";
}

}  // namespace

void MissionTally::Count(Outcome outcome, const std::string& kind, int n) {
  counts_[{outcome, kind}] += n;
}

int MissionTally::Of(Outcome outcome, std::string_view kind) const {
  auto it = counts_.find(std::pair<Outcome, std::string>{outcome, std::string(kind)});
  return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> MissionTally::Lines() const {
  std::vector<std::string> lines;
  for (const auto& [key, n] : counts_)
    lines.push_back(std::string(OutcomeName(key.first)) + ": " + key.second + ": " +
                    std::to_string(n));
  return lines;
}

}  // namespace wadlevel
