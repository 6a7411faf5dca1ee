#include "host/core/command_options.h"

#include <algorithm>

namespace host {

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [name](const GivenOption& o) { return o.name == name; });
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  for (auto o = options.rbegin(); o != options.rend(); ++o)
    if (o->name == name) return o->value;
  return std::nullopt;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionRule>& rules) {
  CommandLine line;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      line.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // Only a long option carries its value after '='.
    const size_t eq = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, eq);
    auto rule = std::find_if(rules.begin(), rules.end(),
                             [&name](const OptionRule& r) { return r.name == name; });
    if (rule == rules.end())
      throw OptionError(OptionError::Kind::kUnknown, name, "unknown option " + name);
    GivenOption given{name, ""};
    if (rule->value.empty()) {
      if (eq != std::string::npos)
        throw OptionError(OptionError::Kind::kTakesNoValue, name, name + " takes no value");
    } else if (eq != std::string::npos) {
      given.value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      given.value = args[++i];
    } else {
      throw OptionError(OptionError::Kind::kNeedsValue, name, name + " needs " + rule->value);
    }
    line.options.push_back(std::move(given));
  }
  return line;
}

}  // namespace host
