// Runs a program on a pseudo-terminal, for tests of key waits, screen clears and
// terminal restoration.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class PtySession {
 public:
  // Starts build/bin/<program> (or a path) with the pty as its terminal.
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::string& cwd, const std::vector<std::string>& env = {});
  ~PtySession();

  void Send(const std::string& text);
  // Reads until the output seen so far contains text, or the timeout passes; true when
  // it appeared.
  bool WaitFor(const std::string& text, int timeoutMs = 5000);
  // Reads whatever arrives within ms.
  void Drain(int ms);
  const std::string& Output() const { return output_; }
  // Waits for the program to end; its exit status, or 128 + signal.
  int Wait(int timeoutMs = 5000);
  void Signal(int sig);
  // The pty's current local modes (to check that the terminal was restored).
  unsigned LocalModes() const;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  int status_ = -1;
};

}  // namespace testing_support
