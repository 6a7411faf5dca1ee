// Where the files of a level come from: a folder, a GOB archive, or memory (for tests),
// behind one small interface that reads a file by name and lists the names. Names are
// found without regard to case, as DOS finds them. A chain of sources answers with the
// first that holds a name, the way the game looks in the user's archive before its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gob/gob_reader.h"
#include "host/core/dos_files.h"

namespace level {

// A file that a source holds but cannot read (an archive entry whose data lies
// outside the archive, a file the system refuses); what() is the reason, as a phrase.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileSource {
 public:
  virtual ~FileSource() = default;
  // The source as the modder names it: the archive's or the folder's name as given.
  virtual const std::string& Name() const = 0;
  // Every file it holds, as stored, in its own order.
  virtual std::vector<std::string> Names() const = 0;
  // The stored name of the file called name, case ignored; nothing when it has none.
  virtual std::optional<std::string> Find(std::string_view name) const = 0;
  // The bytes of a file under its stored name; throws SourceError when they cannot be
  // read.
  virtual std::vector<uint8_t> Read(const std::string& stored) const = 0;
  // A file as messages show it: "MYMISSION.GOB:SECBASE.INF", "levels/SECBASE.INF".
  virtual std::string Shown(const std::string& stored) const = 0;
};

// The files of a folder: "levels", "levels/" and "levels\" as given, or "" for the
// current one, which is named ".". A name holding a separator or a drive is never
// found: a level names its files, not places.
class FolderSource : public FileSource {
 public:
  explicit FolderSource(std::string folder);
  const std::string& Name() const override { return name_; }
  std::vector<std::string> Names() const override;
  std::optional<std::string> Find(std::string_view name) const override;
  std::vector<uint8_t> Read(const std::string& stored) const override;
  std::string Shown(const std::string& stored) const override { return prefix_ + stored; }

 private:
  std::string prefix_;
  std::string name_;
  // The folder's names, read once: a name is found as the folder spells it, on every
  // host.
  host::DirectoryIndex index_;
};

// The entries of a GOB archive, whose directory is read once when it is opened. Of two
// entries of one name, the first in the directory is the one found.
class GobSource : public FileSource {
 public:
  // Throws SourceError when the file cannot be opened or its directory read.
  explicit GobSource(std::string name);
  const std::string& Name() const override { return name_; }
  std::vector<std::string> Names() const override;
  std::optional<std::string> Find(std::string_view name) const override;
  std::vector<uint8_t> Read(const std::string& stored) const override;
  std::string Shown(const std::string& stored) const override { return name_ + ":" + stored; }

 private:
  std::string name_;
  host::InFile file_;
  gob::GobArchive archive_;
};

// True when the file begins with a GOB archive's signature.
bool IsGobFile(const std::string& name);

// Files held in memory, shown as the entries of an archive of that name.
class MemorySource : public FileSource {
 public:
  explicit MemorySource(std::string name) : name_(std::move(name)) {}
  // Adds a file, or replaces the one of that name (case ignored).
  void Put(const std::string& name, std::vector<uint8_t> bytes);
  void Put(const std::string& name, std::string_view text);
  const std::string& Name() const override { return name_; }
  std::vector<std::string> Names() const override;
  std::optional<std::string> Find(std::string_view name) const override;
  std::vector<uint8_t> Read(const std::string& stored) const override;
  std::string Shown(const std::string& stored) const override { return name_ + ":" + stored; }

 private:
  std::string name_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files_;
};

// A file found in a chain: its source and its stored name.
struct FoundFile {
  const FileSource* source = nullptr;
  std::string stored;

  std::string Shown() const { return source->Shown(stored); }
  std::vector<uint8_t> Read() const { return source->Read(stored); }
};

// The sources in the order they are searched: the archive or folder given first, then
// each further archive in order.
class SourceChain {
 public:
  void Add(std::unique_ptr<FileSource> source) { sources_.push_back(std::move(source)); }
  const FileSource& First() const { return *sources_.front(); }
  bool Empty() const { return sources_.empty(); }
  // The first source that holds the name, and the name as stored there.
  std::optional<FoundFile> Find(std::string_view name) const;

 private:
  std::vector<std::unique_ptr<FileSource>> sources_;
};

}  // namespace level
