// A map that cannot become a mission: what() is the whole message, naming the map and
// what it lacks ("MAP01 has no player 1 start").
#pragma once

#include <stdexcept>

namespace wadlevel {

class MissionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace wadlevel
