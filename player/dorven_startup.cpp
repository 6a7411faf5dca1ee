#include "player/dorven_startup.h"

#include <algorithm>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
#include "host/video/video.h"
#include "player/dorven_config.h"
#include "player/pac_file.h"
#include "player/pac_playback.h"
#include "sys2file/sys2file.h"

namespace player {
namespace {

constexpr int16_t kTrue = -1;

[[noreturn]] void EarlyEnd(const char* message) {
  host::Print(message);
  host::Print("\n");
  host::Exit(1);
}

}  // namespace

void StartUp(Player& player) {
  player.frameSlots = {};
  player.blockBuffer.clear();
  host::ClearScreen();
  PrintTitle();

  if (sys2file::FileExists(kPaletteName) != kTrue) EarlyEnd("BEMYPAL.PAL does not exist");
  auto palette = host::ReadWholeFile(kPaletteName);
  if (!palette) host::Fail(std::string("cannot read ") + kPaletteName);
  player.startPalette = {};
  std::copy_n(palette->begin(), std::min(palette->size(), player.startPalette.size()),
              player.startPalette.begin());

  bool anyPac = false;
  for (int n = kFirstFileNumber; n <= kLastFileNumber; ++n)
    if (sys2file::FileExists(PacFileName(n)) == kTrue) anyPac = true;
  if (!anyPac) EarlyEnd("No .Pac files are in this directory");

  if (sys2file::FileExists(kConfigName) == kTrue) ReadConfig(player, kConfigName);

  int16_t cpuClass = 0, mouseButtons = 0, cardId = 0, xmsKb = 0, xmsHandles = 0, videoKb = 0;
  sys2file::CheckSystem(cpuClass, mouseButtons, cardId, xmsKb, xmsHandles, videoKb,
                        sys2file::Verdict::kNone);
}

[[noreturn]] void PlayForever(Player& player) {
  player.video->SetTextMode();
  PrintTitle();
  player.video->SetGraphicsMode();
  for (;;) {
    // A round in which no frame is shown (the files went away, or none has a frame)
    // still tests the keyboard and waits a retrace, so that it neither spins a core
    // nor becomes impossible to end.
    bool shown = false;
    for (int step = kFirstFileNumber; step <= kLastFileNumber; ++step) {
      player.fileNumber = static_cast<int16_t>(player.fileNumber + 1);
      if (player.fileNumber > kLastFileNumber) player.fileNumber = kFirstFileNumber;
      if (sys2file::FileExists(PacFileName(player.fileNumber)) != kTrue) continue;
      if (playPac(player, player.fileNumber) && player.frameCount > 0) shown = true;
    }
    if (!shown) {
      testKey(player);
      player.video->WaitRetraces(1);
    }
  }
}

[[noreturn]] void RunDorven(Player& player) {
  StartUp(player);
  // The display is made only now, so that the early ends never touch it.
  if (!player.video) player.video = &host::Video::Instance();
  PlayForever(player);
}

}  // namespace player
