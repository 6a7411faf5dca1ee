/*
 * Creates, writes and commits in turn; the first step that fails ends the chain and gives false.
 */
#include "tools/samples/save_file.h"

#include "host/core/replace_file.h"

namespace samples {

bool SaveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  host::ReplacingFile out;
  return out.Create(path) && out.Write(bytes.data(), bytes.size()) &&
         out.Commit(host::ReplacingFile::Flush::kNoFlush);
}

}  // namespace samples
