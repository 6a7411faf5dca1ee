// The calls on folders that differ between systems, for ReplacingFolder: moving a
// folder to a free name, exchanging two folders' names, removing a folder and all it
// holds, and what a signal handler may remove.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pictures::folder_calls {

// Gives the folder `from` the name `to`, where nothing stands.
bool Move(const std::string& from, const std::string& to);

// Exchanges the names of two folders in one step, so that each name stands for one of
// them at every moment; false where the system or the file system cannot.
bool Exchange(const std::string& a, const std::string& b);

// The path a folder's name leads to: a symbolic link followed to the folder it names,
// so that the folder is replaced and the link kept; any other name as it is.
std::string FollowLink(const std::string& path);

// True when the folder is the current folder or holds it (and so cannot be moved away
// from under the program and its caller).
bool HoldsCurrentFolder(const std::string& path);

// Removes the folder and everything in it; false when something is left.
bool RemoveAll(const std::string& path);

// A path in the form the system's calls take (UTF-16 on Windows), and the removal of
// a file and of an empty folder by it, safe in a signal handler: for the files of a
// new folder when a signal ends the program.
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif
NativePath Native(const std::string& path);
void RemoveFileNow(const NativePath& path);
void RemoveEmptyFolderNow(const NativePath& path);

// Runs steps with the signals that end the program held back until they are done
// (Ctrl-C on Windows is not held): for the last steps, which leave one folder under the
// name and remove the other, and which an interruption would cut short half-way.
void WithSignalsHeld(const std::function<void()>& steps);

}  // namespace pictures::folder_calls
