// The program-wide state of dorven, in one record so that tests can build and inspect
// it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/dos_files.h"
#include "host/video/video.h"

namespace player {

constexpr int kFrameSlots = 32;
constexpr int kFirstFileNumber = 1;
constexpr int kLastFileNumber = 200;

// The values of the frame record loaded last into a slot.
struct FrameSlot {
  int16_t frameWidth = 0;
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  int16_t frameHeight = 0;
  int32_t blockWords = 0;
};

struct Player {
  // From DORVEN.CFG: retraces waited after each centred frame, idle-loop iterations
  // before each grid-page clearing.
  int16_t frameDelay = 0;
  int32_t pagePause = 0;
  int16_t fileNumber = 0;

  // Entries 1..32; entry 0 is never used.
  std::array<FrameSlot, kFrameSlots + 1> frameSlots{};
  // The image block of the frame read last (N + 1 words, the first N from the file).
  std::vector<uint16_t> blockBuffer;

  // The PAC file being played, and its name for the messages.
  host::InFile pacFile;
  std::string pacFileName;
  int64_t pacLength = 0;
  int64_t readPosition = 0;
  std::array<uint8_t, 17> pacName{};
  int16_t frameCount = 0;

  // The display played on: one that a test gives, or the program's own.
  host::Video* video = nullptr;
  std::unique_ptr<host::Video> ownVideo;
};

}  // namespace player
