#pragma once
// Named key-value stores that survive a restart. Each store is one JSON file,
// <directory>/<name>.json, holding the `data` object's keys. A flush replaces
// the file atomically, so a crash leaves the old file or the new one, never a
// torn one. Trouble with the file is one line on stderr; the program keeps
// working with the values in memory.
//
// Every JSON value is kept as the language's value (objects as dynamic
// objects, arrays as arrays) and written back as it was read. A file that
// cannot be read, is larger than kMaxFileBytes, nests deeper than
// kMaxNesting or is not a JSON object is never written over: it is moved
// aside whole (<file>.unreadable-<UTC> or <file>.corrupt-<UTC>) and the
// store starts empty; where it cannot be moved, the store lives in memory
// for the run.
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

  // Far above any real store; a larger file is not read.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  // Arrays and objects within one another, the file's top object included.
  static constexpr int kMaxNesting = 64;

 private:
  friend class SharedObjectStore;
  SharedObject(std::string name, std::optional<std::filesystem::path> file);
  void load();
  // Moves a file that was not taken in out of the way; where that fails the
  // file is left alone for the run. `why` and `what happened` make one line.
  void setAside(const std::string& suffix, const std::string& why);
  void removeLeftoverTemporaries() const;

  std::string name_;
  std::optional<std::filesystem::path> file_;  // none: memory only
  std::shared_ptr<DynamicObject> data_ = std::make_shared<DynamicObject>();
  bool failureReported_ = false;
  // A file this run could not take in and could not move aside: nothing is
  // written over it.
  bool leaveFileAlone_ = false;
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

// One running program per store directory: whoever holds this lock owns
// the directory's stores until it ends, however it ends (the kernel drops
// the lock with the process). The lock file, ".lock", stays in the
// directory.
class StoreDirectoryLock {
 public:
  enum class State {
    Held,       // this process owns the directory
    Taken,      // another live process does
    Unavailable // no lock here (the directory cannot be made, no locks on this file system)
  };
  // Creates the directory (mode 0700) when needed. Never blocks.
  static StoreDirectoryLock acquire(const std::filesystem::path& directory);

  StoreDirectoryLock(StoreDirectoryLock&& other) noexcept;
  StoreDirectoryLock& operator=(StoreDirectoryLock&& other) noexcept;
  StoreDirectoryLock(const StoreDirectoryLock&) = delete;
  StoreDirectoryLock& operator=(const StoreDirectoryLock&) = delete;
  ~StoreDirectoryLock();

  State state() const { return state_; }
  // Why it is Unavailable.
  const std::string& problem() const { return problem_; }

 private:
  StoreDirectoryLock(State state, int fd, std::string problem)
      : state_(state), fd_(fd), problem_(std::move(problem)) {}
  State state_;
  int fd_;
  std::string problem_;
};

}  // namespace rt
