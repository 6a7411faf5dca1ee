// Entry names of GOB archives as the game looks them up: DOS file names, matched
// without regard to case.
#pragma once

#include <string>

namespace gob {

// The entry name for a file: its last path component ('/' and '\' both separate
// directories), upper-cased.
std::string EntryNameOfPath(const std::string& path);

// A letter, a digit or one of ! # $ % & ' ( ) - @ ^ _ ` { } ~: what DOS allows in a
// file name besides the dot.
bool IsDosNameCharacter(char c);

// Empty for a DOS file name: 1 to 8 characters, optionally a dot and 1 to 3 more, only
// letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~, and not a device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with or without an extension). Otherwise
// why it is not one, as a phrase that follows "the name" ("is a DOS device name").
// Letters of either case are allowed.
std::string WhyNotDosName(const std::string& name);

// The game's comparison of entry names: ASCII letters match in either case.
bool SameEntryName(const std::string& a, const std::string& b);

}  // namespace gob
