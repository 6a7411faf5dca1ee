/*
 * Forks, sends the child's output to two scratch files, runs the body there and reads the files
 * back once the child has ended.
 */
#include "support/in_child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/core/program_main.h"

namespace testing_support {

RunResult RunInChild(const std::vector<std::string>& env, const std::function<void()>& body,
                     const std::string& cwd) {
  ScratchDir io;
  const std::string outPath = io / "out", errPath = io / "err";
  // Text still buffered here would be copied into the child and flushed a second time, into its
  // output file.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const std::string& setting : env) {
      const size_t eq = setting.find('=');
      const std::string name = setting.substr(0, eq);
      // Both NAME and NAME= remove the variable.
      if (eq == std::string::npos || eq + 1 == setting.size())
        ::unsetenv(name.c_str());
      else
        ::setenv(name.c_str(), setting.c_str() + eq + 1, 1);
    }
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(121);
    int status = 0;
    try {
      body();
    } catch (const host::Stop& stop) {
      status = host::ReportStop(stop);
    }
    // _exit does not flush stdio, and it keeps the child from running the test process's exit
    // handlers.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
  }
  RunResult result;
  int status = 0;
  // A child ended by signal 9 gives 137; if fork or waitpid fails, the status keeps its initial
  // value.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

}  // namespace testing_support
