// The captures of DFKIT_CAPTURE: DIR/000001.png, DIR/000002.png ... and one line per
// capture in DIR/log.txt, "000001 retraces=R idle=I". A run starts the numbering and
// the log afresh; the directory is made when it does not exist.
#pragma once

#include <cstdint>
#include <string>

#include "host/video/screen.h"

namespace host {

class ScreenCapture {
 public:
  explicit ScreenCapture(std::string dir) : dir_(std::move(dir)) {}

  // Writes the next capture. A capture that cannot be written stops the program with
  // a message: a scripted run must not go on as if its pictures were there.
  void Take(const Screen& screen, int64_t retraces, int64_t idle);

 private:
  std::string dir_;
  int count_ = 0;
};

}  // namespace host
