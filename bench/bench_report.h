// The benchmark report, docs/benchmarks.md: the machine, then one table row per figure
// (its value, its baseline, the ratio, the target), then an explanation for every
// target that was missed.
#pragma once

#include <string>
#include <vector>

namespace bench {

enum class Verdict { kMet, kMissed, kNoTarget };

struct ReportRow {
  std::string figure;
  std::string value;
  std::string baseline;  // "-" when the figure has none
  std::string ratio;     // "-" when the figure has none
  std::string target;    // "-" when the figure has none
  Verdict verdict = Verdict::kNoTarget;
  std::string why;  // for a missed target: the cause
};

// nproc, the processor's model name, the memory and the kernel, as one Markdown list.
std::string MachineDescription();

// "12.3 ms", "1.23 s", "15.2 MiB" and the like.
std::string Milliseconds(double seconds);
std::string MiB(long kib);
std::string Fixed(double value, int decimals);

// The whole Markdown text. method explains how the figures were taken.
std::string RenderReport(const std::vector<ReportRow>& rows, const std::string& method);

}  // namespace bench
