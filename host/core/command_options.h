// The options and operands of a program's command line, read by one rule for every
// program of the toolkit:
//
//   --name value, --name=value   an option that takes a value; the value is the next
//                                argument whatever it holds ("--sector -1"), or what
//                                follows the first '=' ("--palette=" gives "")
//   -C value                     a short option (one dash, one letter) takes its value
//                                only as the next argument
//   --name                       a flag; "--name=value" for a flag is refused
//   --                           ends the options: every argument after it is an operand
//   -, and anything not starting with '-', is an operand
//
// Options and operands may come in any order. A program lists its options as rules and
// reads what was given:
//
//   const std::vector<host::OptionRule> rules = {{"--palette", "a file name"},
//                                                {"--force"}};
//   host::CommandLine line = host::ReadCommandLine(args, rules);  // or OptionError
//   if (std::optional<std::string> palette = line.Value("--palette")) ...
//   if (line.Has("--force")) ...
//   for (const std::string& name : line.operands) ...
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct OptionRule {
  std::string name;  // "--palette", "-C"
  // What its value is, as the message for a missing one says it: "--palette needs a
  // file name". Empty for a flag.
  std::string value;
};

struct GivenOption {
  std::string name;   // the rule's name
  std::string value;  // empty for a flag
};

struct CommandLine {
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // in the order given

  bool Has(std::string_view name) const;
  // The value given last for name; nothing when the option was not given.
  std::optional<std::string> Value(std::string_view name) const;
};

// A command line that the rules do not take. what() is the message, without the
// program's name: "unknown option --colour", "--size needs a number", "--force takes
// no value". A program with commands may say more for an unknown option ("... for
// check"), from kind and option.
class OptionError : public std::runtime_error {
 public:
  enum class Kind { kUnknown, kNeedsValue, kTakesNoValue };
  OptionError(Kind kind, std::string option, const std::string& message)
      : std::runtime_error(message), kind(kind), option(std::move(option)) {}
  Kind kind;
  std::string option;  // as given, without a value
};

CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionRule>& rules);

}  // namespace host
