// Helpers of the level text tests: edits of a fixture text, and the check of the one
// fault that a broken text must give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "level/level_text.h"

namespace testing_support {

// LF made CR LF, so that fixtures can be written with \n.
std::string Crlf(const std::string& text);
// The first `from` replaced (a test failure when there is none), or every one.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to);
std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to);
// "LINE: CHECK: TEXT" a line, for messages.
std::string FaultList(const level::TextFaults& faults);

struct OneFault {
  int line = 0;
  std::string_view check;
  std::string says;  // a part of its text
};
// A test failure unless the faults are exactly one, this one.
void ExpectOneFault(const level::TextFaults& faults, const OneFault& want);

// A broken text, the one fault it must give, and how many records it reads all the same.
struct FaultCase {
  const char* name;
  std::string text;
  OneFault fault;
  size_t records;
};
// Reads each text with `read` and counts its records with `count`.
template <typename Read, typename Count>
void ExpectEachFault(const std::vector<FaultCase>& cases, Read read, Count count) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = read(c.text);
    ExpectOneFault(file.faults, c.fault);
    EXPECT_EQ(count(file), c.records);
  }
}

}  // namespace testing_support
