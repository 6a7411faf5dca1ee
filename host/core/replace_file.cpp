/*
 * Resolves a DOS name before handing it to CreateAtHostPath, and sends both kinds of commit
 * through Finish, which differ only in whether an existing target may be replaced. Destruction
 * abandons what was not committed.
 */
#include "host/core/replace_file.h"

#include "host/core/dos_files.h"

namespace host {

ReplacingFile::~ReplacingFile() {
  Abandon();
}

FileResult ReplacingFile::Create(const std::string& target) {
  if (target.empty()) return {std::make_error_code(std::errc::no_such_file_or_directory)};
  return CreateAtHostPath(ResolveDosNameForCreate(target), Existing::kFollow);
}

FileResult ReplacingFile::Commit(Flush flush) {
  return Finish(flush, true);
}

FileResult ReplacingFile::CommitNew(Flush flush) {
  return Finish(flush, false);
}

}  // namespace host
