// What the level checks find, collected in one place: each finding carries where it
// was found (the file as the modder knows it, and the line in a text file), whether the
// game will not load it (an error) or loads it but not as meant (a warning), the check
// that found it and what is wrong. The collector keeps a bounded number and counts the
// ones it leaves out, so that a file of a million bad lines costs no more memory than
// a file of a few.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace level {

enum class Severity { kError, kWarning };

struct Finding {
  std::string file;  // "MYMISSION.GOB:SECBASE.INF", "levels/SECBASE.LEV"
  int line = 0;      // 1 for the first; 0 for a binary file or the file as a whole
  Severity severity = Severity::kError;
  std::string check;  // the check's fixed name
  std::string text;
};

class Findings {
 public:
  static constexpr size_t kDefaultLimit = 1000;

  explicit Findings(size_t limit = kDefaultLimit) : limit_(limit) {}

  // With this set, every warning added is kept and counted as an error.
  void CountWarningsAsErrors(bool on) { warningsAsErrors_ = on; }

  void Add(Finding finding);
  // Findings that a reader counted but did not keep, counted here as left out.
  void CountLeftOut(size_t n, Severity severity);

  // The findings kept, by file and line (in the order found within a line).
  std::vector<Finding> Sorted() const;
  size_t LeftOut() const { return leftOut_; }
  // Counted whether kept or not.
  size_t Errors() const { return errors_; }
  size_t Warnings() const { return warnings_; }

 private:
  size_t limit_;
  bool warningsAsErrors_ = false;
  std::vector<Finding> kept_;
  size_t leftOut_ = 0;
  size_t errors_ = 0;
  size_t warnings_ = 0;
};

// A finding in the compiler's shape: "FILE:LINE: error: CHECK: text", without ":LINE"
// when the finding has no line.
std::string FindingLine(const Finding& finding);

// "2 errors, 5 warnings in 1 level".
std::string SummaryLine(size_t errors, size_t warnings, size_t levels);

}  // namespace level
