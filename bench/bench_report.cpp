#include "bench/bench_report.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

std::string FirstValue(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    auto value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    return value;
  }
  return "unknown";
}

const char* VerdictText(Verdict v) {
  switch (v) {
    case Verdict::kMet:
      return "met";
    case Verdict::kMissed:
      return "**missed**";
    case Verdict::kNoTarget:
      return "-";
  }
  return "-";
}

}  // namespace

std::string MachineDescription() {
  std::ostringstream s;
  utsname u{};
  ::uname(&u);
  s << "- processors (nproc): " << ::sysconf(_SC_NPROCESSORS_ONLN) << "\n"
    << "- CPU: " << FirstValue("/proc/cpuinfo", "model name") << "\n"
    << "- memory: " << FirstValue("/proc/meminfo", "MemTotal") << "\n"
    << "- system: " << u.sysname << " " << u.release << " " << u.machine << "\n";
  std::time_t now = std::time(nullptr);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  s << "- taken: " << when << "\n";
  return s.str();
}

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string Milliseconds(double seconds) {
  if (seconds >= 10) return Fixed(seconds, 1) + " s";
  if (seconds >= 1) return Fixed(seconds, 2) + " s";
  return Fixed(seconds * 1000, seconds < 0.01 ? 2 : 1) + " ms";
}

std::string MiB(long kib) {
  return Fixed(static_cast<double>(kib) / 1024, 1) + " MiB";
}

std::string RenderReport(const std::vector<ReportRow>& rows, const std::string& method) {
  std::ostringstream s;
  s << "# Benchmarks\n\n"
    << "Written by `make bench` (tools/bench.sh); do not edit by hand. Every figure is\n"
    << "measured against a baseline run in the same session, so that the ratios hold on a\n"
    << "noisy machine even when the absolute times do not.\n\n"
    << "## The machine\n\n"
    << MachineDescription() << "\n"
    << "## The figures\n\n"
    << "| figure | value | baseline | ratio | target | verdict |\n"
    << "|---|---|---|---|---|---|\n";
  for (const auto& r : rows)
    s << "| " << r.figure << " | " << r.value << " | " << r.baseline << " | " << r.ratio << " | "
      << r.target << " | " << VerdictText(r.verdict) << " |\n";
  s << "\n## Missed targets\n\n";
  bool any = false;
  for (const auto& r : rows) {
    if (r.verdict != Verdict::kMissed) continue;
    any = true;
    s << "- **" << r.figure << "** (" << r.value << ", target " << r.target
      << "): " << (r.why.empty() ? "no cause known yet." : r.why) << "\n";
  }
  if (!any) s << "None: every target was met in this run.\n";
  s << "\n## How the figures are taken\n\n" << method;
  return s.str();
}

}  // namespace bench
