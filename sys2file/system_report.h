// The report texts that the start-up check gathers about the machine, and the log
// file TORVIK.LOG that the failure message asks the user to send in.
#pragma once

#include <string>
#include <vector>

#include "host/core/file_result.h"
#include "host/video/machine.h"

namespace sys2file {

struct SystemReport {
  std::string processor;     // "386"
  std::string card;          // the card's name, or "Unknown"
  std::string videoMemory;   // "1024 kB"
  std::string mouseVersion;  // " version 8.0 detected"; empty without a mouse driver
  std::string mouseType;     // "PS/2 mouse"; empty without a mouse driver
};

// The card name for a card number 1..20, "Unknown" for any other.
std::string CardName(int cardId);
std::string MouseTypeName(int typeCode);

SystemReport GatherReport(const host::MachineInfo& machine, int cardId, int videoKb);

// TORVIK.LOG in the current directory: the report, the six values and the lines of
// the unmet requirements, each line ending in CR LF; the system's reason when it cannot
// be written.
host::FileResult WriteSystemLog(const SystemReport& report, const host::MachineInfo& machine,
                                const std::vector<std::string>& unmet);

}  // namespace sys2file
