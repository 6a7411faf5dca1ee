// Makes dir the working directory until the object goes, so that a program's entry
// runs in-process as the program runs in its own folder: its relative names and its
// messages stay as they are.
#pragma once

#include <string>

namespace testing_support {

class InDirectory {
 public:
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string old_;
};

}  // namespace testing_support
