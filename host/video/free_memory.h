// The memory a new program could get on this host, in kB; 0 when it cannot be told.
#pragma once

#include <cstdint>

namespace host {

int64_t FreeMemoryKb();

}  // namespace host
