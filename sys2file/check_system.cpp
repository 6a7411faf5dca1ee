#include <string>
#include <vector>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
#include "host/video/machine.h"
#include "host/video/video.h"
#include "sys2file/sys2file.h"
#include "sys2file/system_report.h"

namespace sys2file {

void CheckSystem(int16_t& cpuClass, int16_t& mouseButtons, int16_t& cardId, int16_t& xmsKb,
                 int16_t& xmsHandles, int16_t& videoKb, Verdict verdict) {
  host::ClearScreen();
  host::Video& video = host::Video::Instance();
  video.DiscardKeys(34);
  const host::MachineInfo machine = host::QueryMachine(video.DisplayAvailable());
  cpuClass = static_cast<int16_t>(machine.cpuClass);
  cardId =
      static_cast<int16_t>(machine.cardRaw >= 1 && machine.cardRaw <= 20 ? machine.cardRaw : 0);
  videoKb = static_cast<int16_t>(machine.videoKb);
  mouseButtons = static_cast<int16_t>(machine.mouseButtons);
  xmsKb = static_cast<int16_t>(machine.xmsKb);
  xmsHandles = static_cast<int16_t>(machine.xmsHandles);
  const SystemReport report = GatherReport(machine, cardId, videoKb);

  const struct {
    bool fails;
    const char* line;
  } kTests[] = {
      {cpuClass < 386, "Need 386 or better"},
      {mouseButtons <= 0, "Need mouse loaded to run"},
      {cardId <= 0, "Can't ID Videocard"},
      {xmsKb <= 1024, "Need 1024k SIMM or onboard ram memory to run"},
      {xmsHandles < 2, "Need 2 xms handles. Reconfigure in Config.sys"},
      {videoKb <= 512, "Need 1meg video memory to run"},
  };
  std::vector<std::string> unmet;
  for (const auto& t : kTests) {
    if (!t.fails) continue;
    host::Print(std::string(t.line) + "\n");
    unmet.emplace_back(t.line);
  }
  if (verdict == Verdict::kNone) return;
  if (unmet.empty()) {
    host::Print("Program is now starting\n");
    return;
  }
  host::Print(
      "All system requirements have not been met. Can't run program.\n"
      "If all requirements have been met but this prog still will\n"
      "not run, send in TORVIK.LOG for evaluation. Sorry\n");
  if (!WriteSystemLog(report, machine, unmet)) {
    std::fflush(stdout);
    host::Fail("cannot write TORVIK.LOG in the current directory");
  }
  host::Exit(1);
}

}  // namespace sys2file
