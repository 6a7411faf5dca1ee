// A folder that takes its name whole or not at all: its files are written into a new
// folder beside the target, which takes the target's place on Commit, when every file
// is complete; a folder that stood there is removed then. A run that fails or is
// interrupted before that leaves the target as it was and no new folder.
#pragma once

#include <string>
#include <vector>

namespace pictures {

class ReplacingFolder {
 public:
  ReplacingFolder() = default;
  ~ReplacingFolder();  // an uncommitted new folder is removed with all it holds
  ReplacingFolder(const ReplacingFolder&) = delete;
  ReplacingFolder& operator=(const ReplacingFolder&) = delete;

  // Makes the new folder beside target (and target's missing parents); a target that
  // is a symbolic link to a folder is replaced where the link leads. names are the
  // files that will be written into it, removed with it on a signal. BadInput naming
  // target when the folder cannot be made.
  void Create(const std::string& target, const std::vector<std::string>& names);

  // BadInput when no folder can ever stand under target's name (a DOS device name on
  // Windows), before anything looks at what stands there.
  static void RefuseUnnameable(const std::string& target);

  // Where the file of that name is written.
  std::string PathOf(const std::string& name) const;

  // Puts the new folder in the target's place. BadInput when it cannot, the target
  // then as it was. A former folder that cannot be removed whole is left under a name
  // beside the target, which the result gives ("" when it is gone).
  std::string Commit();

 private:
  std::string name_;    // the target as the user gave it, for messages
  std::string target_;  // links followed
  std::string new_;
  bool committed_ = false;
};

}  // namespace pictures
