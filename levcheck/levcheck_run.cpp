#include "levcheck/levcheck_run.h"

#include <memory>
#include <string_view>

#include "host/core/command_options.h"
#include "host/core/console.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"
#include "host/core/text.h"
#include "levcheck/findings_json.h"
#include "level/check_levels.h"
#include "level/file_source.h"

namespace levcheck {

const char* const kLevcheckUsage =
    "levcheck - checks a DF level the way the game reads it\n"
    "usage: levcheck INPUT [--with ARCHIVE]... [--werror] [--quiet] [--format text|json]\n"
    "  INPUT           a GOB archive (every level its JEDI.LVL names, else every .LEV),\n"
    "                  a level's .LEV file (its files beside it) or a folder\n"
    "  --with ARCHIVE  a further GOB archive or folder where the level's files are looked\n"
    "                  for after INPUT, in the order given (the game's own archives)\n"
    "  --werror        warnings count as errors\n"
    "  --quiet         prints errors only\n"
    "  --format json   the findings as a JSON list (file, line, severity, check, message)\n"
    "One line a finding, FILE:LINE: error|warning: CHECK: text, then a summary line.\n"
    "Exit status: 0 without errors, 1 with errors, 2 for a wrong command line or an\n"
    "input that is neither a level nor an archive.";

namespace {

[[noreturn]] void UsageStop(const std::string& problem) {
  host::Stop stop = host::Failure(problem, kUsageStatus);
  stop.text += "\n";
  stop.text += kLevcheckUsage;
  throw stop;
}

[[noreturn]] void InputStop(const std::string& problem) {
  throw host::Failure(problem, kUsageStatus);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         host::EqualIgnoringCase(text.substr(text.size() - end.size()), end);
}

// Where the folder part of a path ends: after its last separator, 0 for a bare name.
size_t LeafStart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? 0 : cut + 1;
}

// An archive (or folder) named on the command line, opened as a source; a missing
// file or one of another kind stops with status 2, an archive whose directory cannot
// be read is a finding and no source.
std::unique_ptr<level::FileSource> OpenSource(const std::string& name, level::Findings& out) {
  const std::string path = host::ResolveDosName(name);
  if (host::IsDirectory(path)) return std::make_unique<level::FolderSource>(name);
  if (!host::IsRegularFile(path)) {
    const std::error_code why = host::ReadProblem(path);
    InputStop("cannot read " + name + (why ? ": " + why.message() : ""));
  }
  if (!level::IsGobFile(name)) InputStop(name + " is neither a level (.LEV) nor a GOB archive");
  try {
    return std::make_unique<level::GobSource>(name);
  } catch (const level::SourceError& e) {
    level::ReportUnreadableArchive(name, e.what(), out);
    return nullptr;
  }
}

}  // namespace

Levcheck ReadLevcheckArguments(const std::vector<std::string>& args) {
  host::CommandLine line;
  try {
    line = host::ReadCommandLine(args, {{"--with", "an archive or a folder"},
                                        {"--werror", ""},
                                        {"--quiet", ""},
                                        {"--format", "text or json"}});
  } catch (const host::OptionError& e) {
    UsageStop(e.what());
  }
  Levcheck p;
  for (const host::GivenOption& o : line.options)
    if (o.name == "--with") {
      if (o.value.empty()) UsageStop("--with needs an archive or a folder");
      p.with.push_back(o.value);
    }
  p.werror = line.Has("--werror");
  p.quiet = line.Has("--quiet");
  if (std::optional<std::string> format = line.Value("--format")) {
    if (*format == "text")
      p.format = OutputFormat::kText;
    else if (*format == "json")
      p.format = OutputFormat::kJson;
    else
      UsageStop("--format takes text or json, not \"" + *format + "\"");
  }
  const std::vector<std::string>& inputs = line.operands;
  if (inputs.size() != 1)
    UsageStop(inputs.empty() ? "an archive, a level or a folder to check is needed"
                             : "one archive, level or folder at a time");
  p.input = inputs[0];
  return p;
}

LevcheckReport CheckInput(const Levcheck& p) {
  level::Findings findings;
  findings.CountWarningsAsErrors(p.werror);
  level::SourceChain chain;
  std::string levelName;  // a single level's, when the input is its .LEV file
  const std::string path = host::ResolveDosName(p.input);
  if (host::IsRegularFile(path) && !level::IsGobFile(p.input) &&
      EndsWithIgnoringCase(p.input, ".LEV")) {
    const size_t leaf = LeafStart(p.input);
    chain.Add(std::make_unique<level::FolderSource>(p.input.substr(0, leaf)));
    levelName = p.input.substr(leaf, p.input.size() - leaf - 4);
  } else if (std::unique_ptr<level::FileSource> source = OpenSource(p.input, findings)) {
    chain.Add(std::move(source));
  }
  const bool inputOpen = !chain.Empty();
  for (const std::string& with : p.with)
    if (std::unique_ptr<level::FileSource> source = OpenSource(with, findings))
      chain.Add(std::move(source));

  LevcheckReport report;
  if (inputOpen) {
    if (!levelName.empty()) {
      level::CheckNamedLevel(chain, levelName, findings);
      report.levels = 1;
    } else {
      report.levels = level::CheckArchiveLevels(chain, findings);
    }
  }
  report.findings = findings.Sorted();
  report.leftOut = findings.LeftOut();
  report.errors = findings.Errors();
  report.warnings = findings.Warnings();
  return report;
}

std::string FormatReport(const Levcheck& p, const LevcheckReport& report) {
  std::vector<const level::Finding*> shown;
  for (const level::Finding& f : report.findings)
    if (!p.quiet || f.severity == level::Severity::kError) shown.push_back(&f);
  if (p.format == OutputFormat::kJson) return FindingsJson(shown);
  std::string text;
  for (const level::Finding* f : shown) text += level::FindingLine(*f) + "\n";
  if (p.quiet) return text;
  if (report.leftOut)
    text += "... and " + std::to_string(report.leftOut) + " more finding" +
            (report.leftOut == 1 ? "" : "s") + " not shown\n";
  return text + level::SummaryLine(report.errors, report.warnings, report.levels) + "\n";
}

int RunLevcheck(const Levcheck& p) {
  const LevcheckReport report = CheckInput(p);
  host::Print(FormatReport(p, report));
  return report.errors ? 1 : 0;
}

}  // namespace levcheck
