#pragma once
// One running game per store folder: whoever holds this lock owns the
// folder's stores until it ends, however it ends (the kernel drops the lock
// with the process). The lock is the file ".lock" in the folder, opened
// without following links and taken only when it is a plain file of the
// user's. One that is not (a link, a folder, a file the user may not open
// or someone else's) is moved aside to ".lock.unusable-<UTC>", unless a
// running game holds it, and a fresh one is made, one start at a time.
// Where the folder can hold no lock at all, a lock in the user's private
// folder, named after the store folder, stands in for it.
#include <filesystem>
#include <string>

namespace app {

class StoreDirectoryLock {
 public:
  enum class State {
    Held,        // this process owns the folder
    Taken,       // another live process does
    Unavailable  // no lock anywhere: `note` says why
  };
  // Creates the folder (mode 0700) when needed. Never waits on another
  // game; a repair by another start is waited for briefly.
  static StoreDirectoryLock acquire(const std::filesystem::path& directory);

  StoreDirectoryLock(StoreDirectoryLock&& other) noexcept;
  StoreDirectoryLock& operator=(StoreDirectoryLock&& other) noexcept;
  StoreDirectoryLock(const StoreDirectoryLock&) = delete;
  StoreDirectoryLock& operator=(const StoreDirectoryLock&) = delete;
  ~StoreDirectoryLock();

  State state() const { return state_; }
  // What went differently from the usual (a lock moved aside, a stand-in
  // lock, no lock at all), as one line without its newline; empty when
  // nothing did.
  const std::string& note() const { return note_; }

 private:
  StoreDirectoryLock(State state, int fd, std::string note) : state_(state), fd_(fd), note_(std::move(note)) {}
  State state_;
  int fd_;
  std::string note_;
};

}  // namespace app
