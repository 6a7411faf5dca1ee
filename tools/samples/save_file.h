// Writes a generated file whole, appearing under its name only when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

bool SaveFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace samples
