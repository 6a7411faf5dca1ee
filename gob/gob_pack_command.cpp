#include <cstring>
#include <map>
#include <optional>

#include "gob/gob_pack.h"
#include "host/core/command_options.h"
#include "host/core/exit_hooks.h"

namespace gobpack {

const char* const kUsage =
    "Usage: gobpack create  ARCHIVE FILE...\n"
    "       gobpack add     ARCHIVE FILE...\n"
    "       gobpack remove  ARCHIVE NAME...\n"
    "       gobpack list    ARCHIVE\n"
    "       gobpack extract ARCHIVE [NAME...] [-C DIR] [--force]\n"
    "Writes GOB archives in the game's own layout and takes entries out of them.\n"
    "create makes ARCHIVE of the FILEs, in the order given; add replaces the entries of\n"
    "the same names in place and appends the rest; remove drops the named entries;\n"
    "list prints the entry names in directory order; extract writes the named entries\n"
    "(all without names) into DIR (default: the current directory), replacing existing\n"
    "files only with --force. An entry's name is its file's name without directories,\n"
    "upper-cased, and must be a DOS file name. '--' ends the options.\n"
    "Exit status: 0 on success, 1 on a failure (the archive stays as it was), 2 for a\n"
    "wrong command line.\n";

namespace {

// Never returns, so the parser can go on to use a value straight after the check that guards it.
[[noreturn]] void Wrong(const std::string& message) {
  host::Stop stop = host::Failure(message, 2);
  std::string usage = kUsage;
  usage.pop_back();  // the stop adds the last line end
  stop.text += "\n" + usage;
  throw stop;
}

}  // namespace

void Note(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", host::ProgramName().c_str(), text.c_str());
}

host::Stop WriteFailure(const std::string& path, std::error_code error) {
  // A zero error code converts to false; the message then ends with the path instead of giving a
  // success text as the reason.
  return host::Failure("cannot write " + path + (error ? ": " + error.message() : ""));
}

GobPack ParseGobPack(int argc, char** argv) {
  static const std::map<std::string, Command> kCommands = {{"create", Command::kCreate},
                                                           {"add", Command::kAdd},
                                                           {"remove", Command::kRemove},
                                                           {"list", Command::kList},
                                                           {"extract", Command::kExtract}};
  if (argc < 2) Wrong("no command");
  auto command = kCommands.find(argv[1]);
  if (command == kCommands.end()) Wrong(std::string("unknown command '") + argv[1] + "'");
  GobPack state;
  state.command = command->second;
  std::vector<host::OptionRule> rules;
  if (state.command == Command::kExtract) rules = {{"--force", ""}, {"-C", "a directory"}};
  host::CommandLine line;
  try {
    line = host::ReadCommandLine({argv + 2, argv + argc}, rules);
  } catch (const host::OptionError& e) {
    if (e.kind == host::OptionError::Kind::kUnknown)
      Wrong("unknown option '" + e.option + "' for " + argv[1]);
    Wrong(e.what());
  }
  state.force = line.Has("--force");
  if (std::optional<std::string> dir = line.Value("-C")) {
    if (dir->empty()) Wrong("-C needs a directory");
    state.outputDir = *dir;
  }
  const std::vector<std::string>& words = line.operands;
  if (words.empty()) Wrong(std::string(argv[1]) + " needs an archive");
  if (words[0].empty()) Wrong("the archive's name is empty");
  state.archiveName = words[0];
  state.operands.assign(words.begin() + 1, words.end());
  switch (state.command) {
    case Command::kCreate:
    case Command::kAdd:
      if (state.operands.empty()) Wrong(std::string(argv[1]) + " needs at least one FILE");
      break;
    case Command::kRemove:
      if (state.operands.empty()) Wrong("remove needs at least one NAME");
      break;
    case Command::kList:
      if (!state.operands.empty()) Wrong("list takes only the archive");
      break;
    case Command::kExtract:
      break;
  }
  return state;
}

int RunGobPack(GobPack& state, std::FILE* out) {
  // Both writing and extracting pass this buffer to CopyEntry, so it gets its size before either
  // starts.
  state.buffer.resize(kBufferSize);
  switch (state.command) {
    case Command::kCreate:
    case Command::kAdd:
    case Command::kRemove:
      WriteArchive(state);
      return 0;
    case Command::kList:
      ListArchive(state, out);
      return 0;
    case Command::kExtract:
      ExtractEntries(state, out);
      // Note has already named the entries left out; the status lets a script see that the
      // extraction was partial.
      return state.skipped > 0 ? 1 : 0;
  }
  return 0;
}

int RunGobpack(int argc, char** argv, std::FILE* out) {
  GobPack state = ParseGobPack(argc, argv);
  return RunGobPack(state, out);
}

}  // namespace gobpack
