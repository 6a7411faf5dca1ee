// Runs a piece of code in a child process with its own environment and working
// directory, for code that reads settings once per process (the DFKIT_* settings) or
// ends the program itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace testing_support {

// env holds NAME=value settings (NAME= alone removes NAME); an empty cwd keeps the
// current directory. body's standard output and error are collected; a body that
// returns ends the child with status 0.
RunResult RunInChild(const std::vector<std::string>& env, const std::function<void()>& body,
                     const std::string& cwd = "");

}  // namespace testing_support
