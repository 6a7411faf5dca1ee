// Test helpers: a scratch directory per test, file helpers, and running a program of
// the toolkit with given standard input, arguments and environment.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with its contents
// when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
bool FileExistsOnHost(const std::string& path);

// The status of a run that RunOptions::killAfterOutputBytes ended: 128 + SIGKILL, as a
// shell reports it (Windows, which has no signals, gets the same number).
constexpr int kKilledStatus = 128 + 9;

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

struct RunOptions {
  std::vector<std::string> args;
  std::string input;             // standard input (a pipe)
  std::string cwd;               // working directory; empty: the current one
  std::vector<std::string> env;  // NAME=value settings added to the environment
  int timeoutSeconds = 60;       // the child is killed after this
  // Fault injection. A file-size limit (bytes; RLIMIT_FSIZE with SIGXFSZ ignored, so
  // that a write past it fails with EFBIG); and a SIGKILL once this many bytes of
  // standard output have been read, after a further delay.
  int64_t fileSizeLimit = -1;
  int64_t killAfterOutputBytes = -1;
  int killDelayMicros = 0;
  // The signal sent part-way (9 is SIGKILL; the timeout's is always SIGKILL). On Windows,
  // which has no signals, a kill part-way is TerminateProcess whatever the number.
  int killSignal = 9;
  // Standard output: a file opened for writing in place of the pipe ("/dev/full"), or
  // a pipe whose reader has gone before the program starts. RunResult::out stays empty.
  std::string stdoutPath;
  bool stdoutClosed = false;
  // Linux: the program runs as on a file system without unnamed files (see
  // support/unnamed_files.h). Windows never has them.
  bool withoutUnnamedFiles = false;
};

// Runs build/bin/<program> (or a path when program holds a '/').
RunResult RunProgram(const std::string& program, const RunOptions& options);

std::string ProgramPath(const std::string& program);

}  // namespace testing_support
