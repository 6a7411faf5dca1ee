#include "sys2file/system_report.h"

#include "host/core/replace_file.h"

namespace sys2file {

std::string CardName(int cardId) {
  static const char* const kNames[20] = {
      "Acumos AVGA2/3 SuperVGA",
      "ATI Technologies 18/28/38/68800 SuperVGA",
      "Ahead V5000 ver A SuperVGA",
      "Ahead V5000 ver B SuperVGA",
      "Chips and Technologies 82C450/1/2/3/5/6/7 SuperVGA",
      "Cirrus Logic CL-GD 5xx,6xx,28xx,54xx,62xx SuperVGA",
      "Everex Ev236/6xx Micro Enhancer SuperVGA",
      "Genoa 61/62/63/64/6600 SuperVGA",
      "NCR 77C21/22/22E/22E+ SuperVGA",
      "Oak Technologies OTI-037C/067/077/087 SuperVGA",
      "Paradise/Western Digital PVGA1A,WD90C00/1x/2x/3x SuperVGA",
      "Realtek RT3106 SuperVGA",
      "Trident 8800CS,8900B/C/CL/CX,90x0 SuperVGA",
      "Tseng Labs ET3000-AX/BX/BP SuperVGA",
      "Tseng Labs ET4000/W32/W32I SuperVGA",
      "VESA compatible SuperVGA",
      "Video 7 HT-208/16 SuperVGA",
      "Avance Logic AL2101 SuperVGA",
      "MXIC MX68000/10 SuperVGA",
      "Primus P2000 SuperVGA",
  };
  // Card numbers start at 1 and the array at 0, so card 16 gives kNames[15], "VESA compatible
  // SuperVGA".
  return cardId >= 1 && cardId <= 20 ? kNames[cardId - 1] : "Unknown";
}

std::string MouseTypeName(int typeCode) {
  switch (typeCode) {
    case 1:
      return "bus mouse";
    case 2:
      return "serial mouse";
    case 3:
      return "Inport mouse";
    case 4:
      return "PS/2 mouse";
    case 5:
      return "HP mouse";
    default:
      return "unknown type";
  }
}

namespace {

// A number as the original's number-to-text gave it: a blank in the place of the sign
// for one that is not negative.
std::string SignedText(int value) {
  return (value >= 0 ? " " : "") + std::to_string(value);
}

}  // namespace

SystemReport GatherReport(const host::MachineInfo& machine, int cardId, int videoKb) {
  SystemReport r;
  r.processor = std::to_string(machine.cpuClass);
  r.card = CardName(cardId);
  r.videoMemory = std::to_string(videoKb) + " kB";
  if (machine.mouseButtons > 0) {
    // SignedText supplies the blank after "version": major 8 and minor 0 give " version 8.0
    // detected".
    r.mouseVersion = " version" + SignedText(machine.mouseMajor) + "." +
                     std::to_string(machine.mouseMinor) + " detected";
    r.mouseType = MouseTypeName(machine.mouseType);
  }
  return r;
}

host::FileResult WriteSystemLog(const SystemReport& report, const host::MachineInfo& machine,
                                const std::vector<std::string>& unmet) {
  std::string text;
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  line("System check");
  line("Processor class: " + report.processor);
  line("Video card: " + report.card + " (card number " + std::to_string(machine.cardRaw) + ")");
  line("Video memory: " + report.videoMemory);
  if (machine.mouseButtons > 0)
    line("Mouse: " + std::to_string(machine.mouseButtons) + " buttons," + report.mouseVersion +
         ", " + report.mouseType);
  else
    line("Mouse: no driver");
  line("XMS: largest free block " + std::to_string(machine.xmsKb) + " kB, " +
       std::to_string(machine.xmsHandles) + " free handles");
  line("Unmet requirements:");
  for (const std::string& u : unmet) line("  " + u);
  host::ReplacingFile file;
  host::FileResult result = file.Create("TORVIK.LOG");
  if (result) result = file.Write(text.data(), text.size());
  if (result) result = file.Commit();
  return result;
}

}  // namespace sys2file
