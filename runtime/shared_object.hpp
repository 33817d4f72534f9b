#pragma once
// Named key-value stores that survive a restart. Each store is one JSON file,
// <directory>/<name>.json, holding the `data` object's keys. A flush replaces
// the file atomically, so a crash leaves the old file or the new one, never a
// torn one. Trouble with the file is one line on stderr; the program keeps
// working with the values in memory.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "event_dispatcher.hpp"
#include "value.hpp"

namespace rt {

enum class FlushStatus { Flushed, Failed };

class SharedObjectStore;

class SharedObject : public EventDispatcher {
 public:
  std::string className() const override { return "SharedObject"; }

  // The language's entry point: the running player's store of that name.
  // The local path and the secure flag are accepted and ignored; a program
  // has one store directory. Defined by the player, which owns the store.
  static std::shared_ptr<SharedObject> getLocal(const std::string& name, const Value& localPath = Value::null(),
                                                bool secure = false);

  const std::shared_ptr<DynamicObject>& data() const { return data_; }
  const std::string& name() const { return name_; }
  // False for a store whose name was refused: it lives in memory only.
  bool persistent() const { return file_.has_value(); }

  // Writes `data` at once. The minimum disk space is accepted and ignored.
  FlushStatus flush(int minDiskSpace = 0);

 private:
  friend class SharedObjectStore;
  SharedObject(std::string name, std::optional<std::filesystem::path> file);
  void load();
  void removeLeftoverTemporaries() const;

  std::string name_;
  std::optional<std::filesystem::path> file_;  // none: memory only
  std::shared_ptr<DynamicObject> data_ = std::make_shared<DynamicObject>();
  bool failureReported_ = false;
};

// All stores of one program, in one directory.
class SharedObjectStore {
 public:
  // The directory is created (mode 0700) on the first flush, not before.
  explicit SharedObjectStore(std::filesystem::path directory);

  // $XDG_DATA_HOME/<app>, or $HOME/.local/share/<app> when XDG_DATA_HOME is
  // unset, empty or relative.
  static std::filesystem::path defaultDirectory(const std::string& appDirName);

  // The same object for every call with the same name. A name that could
  // leave the directory or hide the file (see validName) gets a store that
  // lives in memory only.
  std::shared_ptr<SharedObject> getLocal(const std::string& name);

  const std::filesystem::path& directory() const { return directory_; }

  // 1 to 100 characters of [A-Za-z0-9_.-], not starting with '.'.
  static bool validName(const std::string& name);

 private:
  std::filesystem::path directory_;
  std::map<std::string, std::shared_ptr<SharedObject>> objects_;
};

}  // namespace rt
