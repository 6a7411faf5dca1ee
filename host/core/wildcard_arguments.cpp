#include "host/core/wildcard_arguments.h"

#include <algorithm>

#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/program_main.h"

namespace host {
namespace {

bool IsPattern(const std::string& arg) {
  return arg.find_first_of("*?") != std::string::npos;
}

std::vector<std::string> Matches(const std::string& pattern) {
  const size_t cut = pattern.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  const std::string leaf = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::vector<std::string> names;
  if (leaf.empty()) return names;
  const std::string hostFolder = folder.empty() ? "" : ResolveDosName(folder);
  for (const std::string& name : DirectoryEntries(hostFolder).value_or(std::vector<std::string>{}))
    if ((name[0] != '.' || leaf[0] == '.') && MatchesWildcard(leaf, name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  for (std::string& name : names) name = folder + name;
  return names;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    if (!IsPattern(arg)) {
      out.push_back(arg);
      continue;
    }
    const std::vector<std::string> names = Matches(arg);
    if (names.empty()) throw Failure("no file matches " + arg);
    out.insert(out.end(), names.begin(), names.end());
  }
  return out;
}

void ExpandWildcardArguments(int& argc, char**& argv) {
  if (HostShellExpandsWildcards() || argc < 2) return;
  static std::vector<std::string> expanded;
  static std::vector<char*> pointers;
  expanded = ExpandWildcards(std::vector<std::string>(argv + 1, argv + argc));
  pointers.assign(1, argv[0]);
  for (std::string& arg : expanded) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(pointers.size()) - 1;
  argv = pointers.data();
}

}  // namespace host
