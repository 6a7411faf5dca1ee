#include "pictures/replacing_folder.h"

#include <csignal>
#include <random>

#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "pictures/folder_calls.h"
#include "pictures/sprite_pictures.h"

namespace pictures {
namespace {

// The target's folder and its own name, a trailing separator aside.
std::pair<std::string, std::string> Split(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash == 0 ? 1 : slash + 1), path.substr(slash + 1)};
}

// A name beside target that nothing stands under: ".NAME.KIND" and six letters.
std::string FreeName(const std::string& target, const char* kind) {
  static std::mt19937 random{std::random_device{}()};
  const auto [parent, name] = Split(target);
  for (;;) {
    std::string free = parent + "." + name + "." + kind;
    for (int i = 0; i < 6; ++i) free += static_cast<char>('a' + random() % 26);
    if (!host::PathExists(free)) return free;
  }
}

// The files of the new folder, removed with it when a signal ends the program: made
// whole before the removal is armed and not changed while it is, so that the handler
// only reads them. One new folder at a time.
std::vector<folder_calls::NativePath> armed_files;
folder_calls::NativePath armed_folder;
volatile sig_atomic_t armed = 0;

void RemoveArmed() {
  if (!armed) return;
  for (const folder_calls::NativePath& file : armed_files) folder_calls::RemoveFileNow(file);
  folder_calls::RemoveEmptyFolderNow(armed_folder);
  armed = 0;
}

void ArmRemoval(const std::string& folder, const std::vector<std::string>& names) {
  armed = 0;
  armed_folder = folder_calls::Native(folder);
  armed_files.clear();
  for (const std::string& name : names)
    armed_files.push_back(folder_calls::Native(folder + "/" + name));
  host::AddExitHook(RemoveArmed, true);
  armed = 1;
}

}  // namespace

ReplacingFolder::~ReplacingFolder() {
  if (new_.empty() || committed_) return;
  armed = 0;
  folder_calls::RemoveAll(new_);
}

void ReplacingFolder::RefuseUnnameable(const std::string& target) {
  // The new folder's hidden name could be made, but not the folder's own at the end.
  if (host::HostHasDeviceNames() && host::IsDosDeviceName(Split(target).second))
    throw BadInput(target + ": cannot make the directory" +
                   host::ReasonText(host::RefusalError(host::FileRefusal::kDosDeviceName)));
}

void ReplacingFolder::Create(const std::string& target, const std::vector<std::string>& names) {
  name_ = target;
  target_ = folder_calls::FollowLink(target);
  if (host::PathExists(target_) && folder_calls::HoldsCurrentFolder(target_))
    throw BadInput(name_ + ": holds the current folder, which cannot be replaced");
  RefuseUnnameable(target);
  const std::string parent = Split(target_).first;
  if (!parent.empty())
    if (host::FileResult made = host::MakeDirectories(parent); !made)
      throw BadInput(name_ + ": cannot make the directory" + host::ReasonText(made.error));
  // Made and armed for removal in one step, so that no signal comes between.
  folder_calls::WithSignalsHeld([&] {
    for (int tries = 0; new_.empty(); ++tries) {
      std::string attempt = FreeName(target_, "tmp");
      if (host::MakeDirectory(attempt))
        new_ = attempt;
      else if (tries == 100)
        throw BadInput(name_ + ": cannot make the directory");
    }
    ArmRemoval(new_, names);
  });
}

std::string ReplacingFolder::PathOf(const std::string& name) const {
  return new_ + "/" + name;
}

std::string ReplacingFolder::Commit() {
  std::string left;
  folder_calls::WithSignalsHeld([&] {
    if (!host::PathExists(target_) && folder_calls::Move(new_, target_)) {
      committed_ = true;
      armed = 0;
      return;
    }
    std::string old = new_;
    if (!folder_calls::Exchange(new_, target_)) {
      // Without an exchange in one step: the old folder aside, the new one in its
      // place, and the old one back when that fails.
      old = FreeName(target_, "old");
      if (!folder_calls::Move(target_, old)) throw BadInput(name_ + ": cannot be replaced");
      if (!folder_calls::Move(new_, target_)) {
        folder_calls::Move(old, target_);
        throw BadInput(name_ + ": cannot be replaced");
      }
    }
    committed_ = true;
    armed = 0;
    if (!folder_calls::RemoveAll(old)) left = old;
  });
  return left;
}

}  // namespace pictures
