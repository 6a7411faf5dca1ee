#include "host/core/command_options.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

const std::vector<host::OptionRule> kRules = {
    {"--palette", "a file name"}, {"--size", "a number"}, {"-C", "a directory"}, {"--force", ""}};

// What a command line gave, written out: "--palette=P.PAL --force | A B".
std::string Shown(const host::CommandLine& line) {
  std::string text;
  for (const host::GivenOption& o : line.options)
    text += o.name + (o.value.empty() ? "" : "=" + o.value) + " ";
  text += "|";
  for (const std::string& name : line.operands) text += " " + name;
  return text;
}

TEST(CommandOptions, ValuesJoinedOrApartFlagsAndOperandsInAnyOrder) {
  struct Case {
    Args args;
    std::string read;
  } cases[] = {
      {{"A.WAX", "--palette", "P.PAL", "d"}, "--palette=P.PAL | A.WAX d"},
      {{"--palette=P.PAL", "A.WAX", "d"}, "--palette=P.PAL | A.WAX d"},
      {{"--palette=a=b.pal"}, "--palette=a=b.pal |"},  // the first '=' ends the name
      {{"--size", "-1"}, "--size=-1 |"},               // a value may start with '-'
      {{"--size", "--force"}, "--size=--force |"},
      {{"-C", "out", "X.GOB"}, "-C=out | X.GOB"},
      {{"--force", "A", "--force"}, "--force --force | A"},
      {{"-", "A"}, "| - A"},  // a dash alone is a name
      {{"--", "--force", "-C"}, "| --force -C"},
      {{"A", "--", "--"}, "| A --"},
      {{}, "|"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(host::ReadCommandLine(c.args, kRules)), c.read) << c.read;
  }
}

TEST(CommandOptions, AnEmptyJoinedValueIsAValue) {
  host::CommandLine line = host::ReadCommandLine({"--palette="}, kRules);
  EXPECT_EQ(line.Value("--palette"), std::optional<std::string>(""));
  EXPECT_FALSE(line.Value("--size").has_value());
  EXPECT_FALSE(line.Has("--force"));
  // The value given last wins.
  EXPECT_EQ(host::ReadCommandLine({"--size=1", "--size", "2"}, kRules).Value("--size"), "2");
}

TEST(CommandOptions, WhatTheRulesDoNotTakeIsNamed) {
  using Kind = host::OptionError::Kind;
  struct Case {
    Args args;
    Kind kind;
    std::string option;
    std::string message;
  } cases[] = {
      {{"A", "--colour", "red"}, Kind::kUnknown, "--colour", "unknown option --colour"},
      {{"--colour=red"}, Kind::kUnknown, "--colour", "unknown option --colour"},
      {{"-x"}, Kind::kUnknown, "-x", "unknown option -x"},
      {{"-C=out"}, Kind::kUnknown, "-C=out", "unknown option -C=out"},        // no '=' for -C
      {{"--pal", "P.PAL"}, Kind::kUnknown, "--pal", "unknown option --pal"},  // no abbreviations
      {{"--palette"}, Kind::kNeedsValue, "--palette", "--palette needs a file name"},
      {{"A", "-C"}, Kind::kNeedsValue, "-C", "-C needs a directory"},
      {{"--force=yes"}, Kind::kTakesNoValue, "--force", "--force takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      host::ReadCommandLine(c.args, kRules);
      ADD_FAILURE() << "taken";
    } catch (const host::OptionError& e) {
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_EQ(e.option, c.option);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
