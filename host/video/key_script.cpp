/*
 * Waits and polls share one position in the script, so each read moves it on for the other.
 */
#include "host/video/key_script.h"

#include "host/video/video.h"

namespace host {

int KeyScript::NextForWait() {
  while (next_ < tokens_.size() && tokens_[next_].noKey) ++next_;
  // The wait may have passed a +N that polls had partly used.
  noKeyGiven_ = 0;
  if (next_ == tokens_.size()) return kKeyEscape;
  return tokens_[next_++].key;
}

std::optional<int> KeyScript::NextForPoll() {
  while (next_ < tokens_.size()) {
    const KeyToken& t = tokens_[next_];
    if (!t.noKey) {
      ++next_;
      return t.key;
    }
    // With +2, two polls get nothing and the third moves on.
    if (noKeyGiven_ < t.count) {
      ++noKeyGiven_;
      return std::nullopt;
    }
    ++next_;
    noKeyGiven_ = 0;
  }
  return kKeyEscape;
}

}  // namespace host
