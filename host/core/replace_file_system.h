// The system's part of ReplacingFile (replace_file.h): small calls, each answered by
// posix_replace_file.cpp or windows_replace_file.cpp, from which replace_file.cpp makes
// the one way of replacing files. Only those three files include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/file_result.h"
#include "host/core/replace_file.h"

namespace host::replacing {

// The characters that end a path's directory part.
extern const char kSeparators[];

// What stands under a target's name.
enum class Standing {
  kNothing,
  kFile,          // a plain file, replaced
  kReadOnlyFile,  // a plain file that must be left alone
  kDirectory,
  kDevice,         // written in place (a device, a FIFO, a socket)
  kDosDeviceName,  // a name the system takes for a device wherever it stands
  kOther,          // anything else, replaced by the plain file (Existing::kReplace)
};
struct Target {
  Standing standing = Standing::kNothing;
  uint32_t mode = 0;  // a plain file's permissions, which its replacement keeps
};

// Follows the links of path where existing says so (path becomes the name they end at)
// and says what stands there.
FileResult Inspect(std::string& path, Existing existing, Target& target);

// Opens path, a device, for writing in place.
FileResult OpenInPlace(const std::string& path, int& fd);

// A file without a name in the directory of path, which only LinkUnnamed can name, so
// that nothing is left behind however the program ends; -1 where the system or the file
// system cannot make one (the named temporary file is made then).
int OpenUnnamed(const std::string& path, const Target& target);
// Gives the unnamed file the name, std::errc::file_exists when the name is taken; then,
// unless over is empty, renames it over that at once (the name is gone when that fails).
FileResult LinkUnnamed(int fd, const std::string& name, const std::string& over);

// Gives fd the permissions of the plain file that target found, which it replaces.
void KeepMode(int fd, const Target& target);

// Creates the file name for writing; std::errc::file_exists when the name is taken.
FileResult OpenNew(const std::string& name, const Target& target, int& fd);

FileResult Write(int fd, const void* data, size_t n);
FileResult WriteAt(int fd, int64_t offset, const void* data, size_t n);
FileResult Sync(int fd);
// Starts writing n bytes of fd from offset to disk and returns without waiting for them,
// where the system offers that; does nothing elsewhere.
void StartWriteBack(int fd, int64_t offset, int64_t n);
FileResult Close(int fd);
// Closes the complete temporary file and moves it to target: over what stands there
// (replace), or only when nothing does (std::errc::file_exists then). The temporary file
// is gone when this succeeds.
FileResult CloseAndMove(int fd, const std::string& temp, const std::string& target, bool replace);
// Removes a file; safe in a signal handler.
void RemoveNamed(const char* path);

// The signals that end a program through its exit hooks wait while held, so that a name
// is never made without being remembered, or left half-way through a commit.
void HoldEndingSignals();
void ReleaseEndingSignals();

uint64_t ProcessId();

}  // namespace host::replacing
