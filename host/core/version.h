// The toolkit's version, the one string that --version and the programs' title lines
// show; it is the project's version in the top CMakeLists.txt.
#pragma once

namespace host {

const char* DfkitVersion();

}  // namespace host
