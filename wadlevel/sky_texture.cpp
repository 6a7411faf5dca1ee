#include "wadlevel/sky_texture.h"

#include <algorithm>

#include "host/core/text.h"

namespace wadlevel {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string SkyTextureName(std::string_view mapName) {
  const std::string name = host::UpperAscii(mapName);
  if (name.size() >= 4 && name[0] == 'E' && name[1] >= '1' && name[1] <= '4' && name[2] == 'M' &&
      std::all_of(name.begin() + 3, name.end(), IsDigit))
    return std::string("SKY") + name[1];
  if (name.size() >= 5 && name.compare(0, 3, "MAP") == 0 &&
      std::all_of(name.begin() + 3, name.end(), IsDigit)) {
    const int number = std::stoi(name.substr(3, 4));
    return number < 12 ? "SKY1" : number < 21 ? "SKY2" : "SKY3";
  }
  return "SKY1";
}

}  // namespace wadlevel
