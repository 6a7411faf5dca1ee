/*
 * Forks a child onto a new pseudo-terminal and talks to it through the master end. What is read
 * gathers in output_, which WaitFor, Drain and Wait extend and never shorten, so text seen earlier
 * still satisfies a later WaitFor. status_ stays negative until Wait has reaped the child, and the
 * destructor goes by that to decide whether there is still a process to kill.
 */
#include "support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/run_program.h"

namespace testing_support {

PtySession::PtySession(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd, const std::vector<std::string>& env) {
  std::string path = ProgramPath(program);
  pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
  if (pid_ == 0) {
    // The child leaves by _exit, so that exit handlers and stdio buffers copied from the test
    // process are not run or flushed a second time.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    // putenv keeps the pointer and makes no copy; the strings of env live on until the exec.
    for (const auto& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::Send(const std::string& text) {
  ssize_t ignored = ::write(master_, text.data(), text.size());
  (void)ignored;
}

bool PtySession::WaitFor(const std::string& text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (output_.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    struct pollfd p = {master_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the deadline decides.
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[4096];
    ssize_t got = ::read(master_, buf, sizeof buf);
    if (got <= 0) return output_.find(text) != std::string::npos;
    output_.append(buf, static_cast<size_t>(got));
  }
  return true;
}

// The text sought starts with a zero byte, which ordinary terminal output does not contain, so
// WaitFor reads on until the time is up or the terminal closes.
void PtySession::Drain(int ms) { WaitFor(std::string(1, '\0') + "never", ms); }

int PtySession::Wait(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (status_ < 0) {
    int st = 0;
    pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // An exit code of 3 gives 3; an end by SIGKILL gives 128 + 9 = 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      // What the program wrote just before it ended is still in the terminal's buffer:
      // read it to the end (the read fails once the buffer is empty and the program gone).
      Drain(1000);
      break;
    }
    // Reading while waiting keeps the terminal's buffer from filling up, which would block the
    // program's writes and keep it from ending.
    Drain(20);
    // The kill does not leave the loop: a later pass reaps the child and records its status.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
    }
  }
  return status_;
}

void PtySession::Signal(int sig) { ::kill(pid_, sig); }

unsigned PtySession::LocalModes() const {
  struct termios t {};
  ::tcgetattr(master_, &t);
  return static_cast<unsigned>(t.c_lflag);
}

}  // namespace testing_support
