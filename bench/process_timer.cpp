#include "bench/process_timer.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// For the forked child: _exit skips the exit handlers and the unflushed stdio text inherited from
// the parent.
[[noreturn]] void ChildFail(const char* what) {
  std::fprintf(stderr, "bench: cannot %s\n", what);
  _exit(127);
}

}  // namespace

ProcessTimes RunTimed(const ProcessSpec& spec) {
  ProcessTimes t;
  // A child's ru_maxrss starts at the resident size of this process at the fork: the
  // memory that earlier benchmarks freed but the allocator kept (levcheck's levels,
  // several MiB) would count as every later program's own. It goes back first.
  ::malloc_trim(0);
  int pipeFds[2] = {-1, -1};
  bool piped = spec.stdoutPath.empty();
  if (piped && ::pipe2(pipeFds, O_CLOEXEC) != 0) return t;

  // Everything the child needs is prepared before the fork.
  std::vector<char*> argv;
  for (const auto& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  auto start = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& name : spec.unset) ::unsetenv(name.c_str());
    for (const auto& e : spec.env) ::putenv(const_cast<char*>(e.c_str()));
    if (!spec.cwd.empty() && ::chdir(spec.cwd.c_str()) != 0) ChildFail("change directory");
    int in = ::open(spec.stdinPath.empty() ? "/dev/null" : spec.stdinPath.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0) ChildFail("open standard input");
    int out =
        piped ? pipeFds[1] : ::open(spec.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, 1) < 0) ChildFail("open standard output");
    int err = ::open("/dev/null", O_WRONLY);
    if (err >= 0) ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ChildFail("start the program");
  }
  if (pid < 0) return t;

  if (piped) {
    ::close(pipeFds[1]);
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (t.firstOutput < 0) {
        t.firstOutput = Since(start);
        if (spec.stopAtFirstOutput) {
          ::kill(pid, SIGKILL);
          break;
        }
      }
    }
    ::close(pipeFds[0]);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  t.seconds = Since(start);
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  t.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  t.peakKiB = usage.ru_maxrss;
  return t;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
