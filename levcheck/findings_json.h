// The findings as a JSON list for editors and scripts: one object a finding with its
// file, line (null for a binary file or a file as a whole), severity ("error" or
// "warning"), check and message.
#pragma once

#include <string>
#include <vector>

#include "level/findings.h"

namespace levcheck {

std::string FindingsJson(const std::vector<const level::Finding*>& findings);

}  // namespace levcheck
