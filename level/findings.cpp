#include "level/findings.h"

#include <algorithm>

namespace level {
namespace {

std::string Counted(size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

void Findings::Add(Finding finding) {
  if (warningsAsErrors_) finding.severity = Severity::kError;
  ++(finding.severity == Severity::kError ? errors_ : warnings_);
  if (kept_.size() >= limit_) {
    ++leftOut_;
    return;
  }
  kept_.push_back(std::move(finding));
}

void Findings::CountLeftOut(size_t n, Severity severity) {
  if (warningsAsErrors_) severity = Severity::kError;
  (severity == Severity::kError ? errors_ : warnings_) += n;
  leftOut_ += n;
}

std::vector<Finding> Findings::Sorted() const {
  std::vector<Finding> sorted = kept_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
  return sorted;
}

std::string FindingLine(const Finding& finding) {
  std::string line = finding.file;
  if (finding.line > 0) line += ":" + std::to_string(finding.line);
  line += finding.severity == Severity::kError ? ": error: " : ": warning: ";
  return line + finding.check + ": " + finding.text;
}

std::string SummaryLine(size_t errors, size_t warnings, size_t levels) {
  return Counted(errors, "error") + ", " + Counted(warnings, "warning") + " in " +
         Counted(levels, "level");
}

}  // namespace level
