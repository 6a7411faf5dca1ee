// What a mission's conversion could not carry over exactly: each kind of thing, special
// or texture left out, approximated or missing, counted, for the report at the end of
// the run; and, for --verbose, a line for each thing and line by number.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wadlevel {

enum class Outcome { kLeftOut, kApproximated, kMissing };

class MissionTally {
 public:
  void Count(Outcome outcome, const std::string& kind, int n = 1);
  int Of(Outcome outcome, std::string_view kind) const;
  bool Empty() const { return counts_.empty(); }
  // "left out: teleporter (special): 3", one a kind, left out first, then approximated,
  // then missing, each by kind.
  std::vector<std::string> Lines() const;

  // The --verbose lines, in the order given.
  void Detail(std::string line) { details_.push_back(std::move(line)); }
  const std::vector<std::string>& Details() const { return details_; }

 private:
  struct KindOrder {
    bool operator()(const std::pair<Outcome, std::string>& a,
                    const std::pair<Outcome, std::string>& b) const;
  };
  std::map<std::pair<Outcome, std::string>, int, KindOrder> counts_;
  std::vector<std::string> details_;
};

}  // namespace wadlevel
