#include "gob/gob_names.h"

#include <cstring>

#include "host/core/dos_files.h"
#include "host/core/text.h"

namespace gob {

bool IsDosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero of its string, so without the first test a zero byte
  // would count as allowed.
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A path that ends in a separator gives an empty name, which WhyNotDosName then refuses.
std::string EntryNameOfPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return host::UpperAscii(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string WhyNotDosName(const std::string& name) {
  if (name.empty()) return "is empty";
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  for (char c : name)
    if (c != '.' && !IsDosNameCharacter(c))
      return "has a character that DOS does not allow in file names";
  if (extension.find('.') != std::string::npos) return "has more than one dot";
  if (base.empty() || base.size() > 8)
    return "is not of the DOS form: 1 to 8 characters, optionally a dot and 1 to 3 more";
  if (dot != std::string::npos && (extension.empty() || extension.size() > 3))
    return "is not of the DOS form: 1 to 8 characters, optionally a dot and 1 to 3 more";
  if (host::IsDosDeviceName(name)) return "is a DOS device name";
  return "";
}

bool SameEntryName(const std::string& a, const std::string& b) {
  return host::EqualIgnoringCase(a, b);
}

}  // namespace gob
