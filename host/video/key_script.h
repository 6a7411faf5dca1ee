// A scripted keyboard: the tokens of DFKIT_KEYS taken one by one. When the list is
// used up every read answers Escape, so that a scripted run always ends.
#pragma once

#include <optional>
#include <vector>

#include "host/video/test_settings.h"

namespace host {

class KeyScript {
 public:
  explicit KeyScript(std::vector<KeyToken> tokens) : tokens_(std::move(tokens)) {}

  // A key wait takes one key token; "no key yet" tokens are passed over.
  int NextForWait();
  // A key test takes one answer: +N gives "no key" N times, a key token is the key.
  std::optional<int> NextForPoll();

 private:
  std::vector<KeyToken> tokens_;
  size_t next_ = 0;
  int64_t noKeyGiven_ = 0;  // answers already given from tokens_[next_] when it is +N
};

}  // namespace host
