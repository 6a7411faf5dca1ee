#include <string>
#include <vector>

#include "host/core/console.h"
#include "host/core/program_main.h"
#include "sys2file/sys2file.h"
#include "sys2file/system_report.h"

namespace sys2file {

SystemCheck CheckSystem(host::Video& keyboard, const host::MachineInfo& machine, Verdict verdict) {
  host::ClearScreen();
  keyboard.DiscardKeys(34);
  SystemCheck c;
  c.cpuClass = static_cast<int16_t>(machine.cpuClass);
  c.cardId =
      static_cast<int16_t>(machine.cardRaw >= 1 && machine.cardRaw <= 20 ? machine.cardRaw : 0);
  c.videoKb = static_cast<int16_t>(machine.videoKb);
  c.mouseButtons = static_cast<int16_t>(machine.mouseButtons);
  c.xmsKb = static_cast<int16_t>(machine.xmsKb);
  c.xmsHandles = static_cast<int16_t>(machine.xmsHandles);
  const SystemReport report = GatherReport(machine, c.cardId, c.videoKb);

  const struct {
    bool fails;
    const char* line;
  } kTests[] = {
      {c.cpuClass < 386, "Need 386 or better"},
      {c.mouseButtons <= 0, "Need mouse loaded to run"},
      {c.cardId <= 0, "Can't ID Videocard"},
      {c.xmsKb <= 1024, "Need 1024k SIMM or onboard ram memory to run"},
      {c.xmsHandles < 2, "Need 2 xms handles. Reconfigure in Config.sys"},
      {c.videoKb <= 512, "Need 1meg video memory to run"},
  };
  std::vector<std::string> unmet;
  for (const auto& t : kTests) {
    if (!t.fails) continue;
    host::Print(std::string(t.line) + "\n");
    unmet.emplace_back(t.line);
  }
  c.passed = unmet.empty();
  if (verdict == Verdict::kNone) return c;
  if (c.passed) {
    host::Print("Program is now starting\n");
    return c;
  }
  host::Print(
      "All system requirements have not been met. Can't run program.\n"
      "If all requirements have been met but this prog still will\n"
      "not run, send in TORVIK.LOG for evaluation. Sorry\n");
  if (host::FileResult written = WriteSystemLog(report, machine, unmet); !written)
    throw host::Failure("cannot write TORVIK.LOG in the current directory" +
                        host::ReasonText(written.error));
  return c;
}

}  // namespace sys2file
