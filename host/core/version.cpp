/*
 * Returns DFKIT_VERSION, a macro that must be defined when this is compiled.
 */
#include "host/core/version.h"

namespace host {

const char* DfkitVersion() {
  return DFKIT_VERSION;
}

}  // namespace host
