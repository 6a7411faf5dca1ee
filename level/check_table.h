// The level checks, one row each: a fixed name (shown in every finding and in the man
// page's list), whether what it finds is an error (the game will not load the level or
// crashes) or a warning (it loads, but not as the modder meant), and the function that
// looks. A new check is one function and one row.
//
// Checks without a function are those made while the files are found and read: a
// missing or unreadable file, and the faults of a text that its reader collects.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "level/findings.h"

namespace level {

// The checks made while the files are found and read.
inline constexpr std::string_view kCheckLevMissing = "file.lev-missing";
inline constexpr std::string_view kCheckFileMissing = "file.missing";
inline constexpr std::string_view kCheckUnreadable = "file.unreadable";
inline constexpr std::string_view kCheckArchive = "file.archive";

struct CheckedLevel;
struct CheckedList;
struct CheckRow;

// The findings of one check, each stamped with the check's name and severity.
class CheckOut {
 public:
  CheckOut(Findings& findings, const CheckRow& row) : findings_(findings), row_(row) {}
  // line 0: a binary file, or the file as a whole.
  void Add(const std::string& file, int line, std::string text);

 private:
  Findings& findings_;
  const CheckRow& row_;
};

using LevelCheck = void (*)(const CheckedLevel& level, CheckOut& out);
using ListCheck = void (*)(const CheckedList& list, CheckOut& out);

struct CheckRow {
  std::string_view name;
  Severity severity;
  std::variant<std::monostate, LevelCheck, ListCheck> run;
  std::string_view what;  // what it finds, in one line (the man page says it at length)
};

std::span<const CheckRow> CheckTable();

// The row of that name; nothing for a name the table lacks.
const CheckRow* FindCheck(std::string_view name);

// A finding of the check of that name.
void AddFinding(Findings& findings, std::string_view check, const std::string& file, int line,
                std::string text);

}  // namespace level
