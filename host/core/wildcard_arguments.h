// Wildcards in the file arguments of a program. A POSIX shell expands '*' and '?' before
// a program starts; Windows' command line reaches the program as typed, so there the
// program expands them itself, the same way, so that "gobpack create A.GOB ship\*.WAX"
// works from cmd as from a shell.
#pragma once

#include <string>
#include <vector>

namespace host {

// Each argument that holds '*' or '?' replaced by the names in its folder that match
// its last component (without regard to case, as the file systems of Windows compare
// names; names starting with '.' only for a pattern that does), each written as the
// pattern's folder part as given followed by the name, sorted byte by byte as a shell
// in the C locale sorts them. Other arguments stay as they are. A pattern that matches
// nothing stops the program: "NAME: no file matches PATTERN", status 1.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& args);

// What ProgramMain does with the command line: where the shell does not expand
// wildcards, argc and argv are replaced by the expanded arguments (the program's name
// first, kept), which live to the end of the run; elsewhere they stay as they are.
void ExpandWildcardArguments(int& argc, char**& argv);

}  // namespace host
