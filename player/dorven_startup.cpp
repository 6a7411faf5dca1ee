#include "player/dorven_startup.h"

#include "host/core/console.h"
#include "host/core/game_files.h"
#include "host/core/program_main.h"
#include "host/video/machine.h"
#include "host/video/video.h"
#include "player/dorven_config.h"
#include "player/pac_file.h"
#include "player/pac_playback.h"
#include "sys2file/sys2file.h"

namespace player {
namespace {

constexpr int16_t kTrue = -1;

// The message under the title, still in the title's colour, and a failure status.
[[noreturn]] void EarlyEnd(const char* message) {
  host::Print(std::string(message) + "\n");
  throw host::Stop{"", 1, host::StopStream::kStdout};
}

}  // namespace

void StartUp(Player& player) {
  player.frameSlots = {};
  player.blockBuffer.clear();
  host::ClearScreen();
  PrintTitle();

  if (sys2file::FileExists(host::kPaletteFileName) != kTrue) EarlyEnd("BEMYPAL.PAL does not exist");
  // The palette is read as the start-up requires, and never shown: each PAC file
  // brings its own.
  if (!host::ReadWholeFile(host::kPaletteFileName))
    throw host::Failure(std::string("cannot read ") + host::kPaletteFileName +
                        host::ReadProblemText(host::kPaletteFileName));

  bool anyPac = false;
  for (int n = kFirstFileNumber; n <= kLastFileNumber; ++n)
    if (sys2file::FileExists(PacFileName(n)) == kTrue) anyPac = true;
  if (!anyPac) EarlyEnd("No .Pac files are in this directory");

  if (sys2file::FileExists(kConfigName) == kTrue) ReadConfig(player, kConfigName);
}

void CheckMachine(Player& player, const host::MachineOverrides& machine) {
  host::Video& video = *player.video;
  sys2file::CheckSystem(video, host::QueryMachine(video.DisplayAvailable(), machine),
                        sys2file::Verdict::kNone);
  if (!video.DisplayAvailable()) throw sys2file::NoDisplay();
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

[[noreturn]] void RunDorven(Player& player, const host::TestSettings& settings) {
  StartUp(player);
  // The display is made only now, so that the early ends never touch it.
  if (!player.video) {
    player.ownVideo = host::OpenVideo(settings);
    player.video = player.ownVideo.get();
  }
  CheckMachine(player, settings.machine);
  PlayForever(player);
}

}  // namespace player
