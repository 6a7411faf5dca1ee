#include "support/level_text_cases.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string Crlf(const std::string& text) {
  return ReplaceEvery(text, "\n", "\r\n");
}

std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

std::string FaultList(const level::TextFaults& faults) {
  std::string out;
  for (const level::TextFault& f : faults.list)
    out += std::to_string(f.line) + ": " + f.check + ": " + f.text + "\n";
  return out;
}

void ExpectOneFault(const level::TextFaults& faults, const OneFault& want) {
  ASSERT_EQ(faults.list.size(), 1u) << FaultList(faults);
  const level::TextFault& f = faults.list[0];
  EXPECT_EQ(f.line, want.line) << f.text;
  EXPECT_EQ(f.check, want.check) << f.text;
  EXPECT_NE(f.text.find(want.says), std::string::npos) << f.text;
}

}  // namespace testing_support
