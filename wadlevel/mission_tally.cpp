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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Text compared character by character, but a run of digits by its number.
bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      std::string_view x = a.substr(i, ei - i), y = b.substr(j, ej - j);
      while (x.size() > 1 && x[0] == '0') x.remove_prefix(1);
      while (y.size() > 1 && y[0] == '0') y.remove_prefix(1);
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

}  // namespace

bool MissionTally::KindOrder::operator()(const std::pair<Outcome, std::string>& a,
                                         const std::pair<Outcome, std::string>& b) const {
  if (a.first != b.first) return a.first < b.first;
  return NaturalLess(a.second, b.second);
}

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
