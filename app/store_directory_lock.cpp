#include "app/store_directory_lock.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/private_folder.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = ".lock";
// A start that finds the lock file unusable waits this long at most for
// another start that is putting it right.
constexpr int kRepairWaitSteps = 50;
constexpr useconds_t kRepairWaitStepUs = 10'000;

struct Attempt {
  enum class Kind { Held, Taken, Unusable, NoLocks } kind;
  int fd = -1;
  std::string why;  // Unusable, NoLocks
};

// Never blocks: no link is followed, and a FIFO in the lock's place opens
// without waiting for a writer.
Attempt lockFileIn(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) return {Attempt::Kind::Unusable, -1, "is a symbolic link"};
    if (error == EISDIR) return {Attempt::Kind::Unusable, -1, "is a folder"};
    if (error == ENXIO) return {Attempt::Kind::Unusable, -1, "is not a plain file"};
    return {Attempt::Kind::Unusable, -1, std::string("cannot be opened (") + std::strerror(error) + ")"};
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {Attempt::Kind::Unusable, -1, "is not a plain file"};
  }
  // Whoever owns it, a file a running game holds is that game's.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return {Attempt::Kind::Taken, -1, {}};
    return {Attempt::Kind::NoLocks, -1, std::string("cannot be locked (") + std::strerror(error) + ")"};
  }
  // Another user's file could be held by that user to keep the game from
  // starting.
  if (st.st_uid != ::geteuid()) {
    ::close(fd);
    return {Attempt::Kind::Unusable, -1, "belongs to another user"};
  }
  return {Attempt::Kind::Held, fd, {}};
}

// Starts that find the lock file unusable put it right one at a time, so
// that none of them moves aside the fresh lock another has just made.
// Starts that find it usable never touch this lock.
bool lockFolderForARepair(int folder) {
  for (int step = 0; step < kRepairWaitSteps; ++step) {
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    ::usleep(kRepairWaitStepUs);
  }
  return false;
}

std::string utcStamp() {
  GDateTime* now = g_date_time_new_now_utc();
  gchar* text = g_date_time_format(now, "%Y%m%dT%H%M%SZ");
  std::string stamp = text;
  g_free(text);
  g_date_time_unref(now);
  return stamp;
}

// Renames the lock file, never over another file, and returns where it
// went, or an empty string with errno set.
std::string moveLockAside(const fs::path& directory) {
  const std::string base = (directory / kLockName).string() + ".unusable-" + utcStamp();
  std::string aside = base;
  struct stat st;
  for (int counter = 2; ::lstat(aside.c_str(), &st) == 0 || errno != ENOENT; ++counter)
    aside = base + "-" + std::to_string(counter);
  if (::rename((directory / kLockName).c_str(), aside.c_str()) != 0) return {};
  return aside;
}

}  // namespace

StoreDirectoryLock StoreDirectoryLock::acquire(const fs::path& directory) {
  const fs::path lockFile = directory / kLockName;
  auto standIn = [&](const std::string& why) -> StoreDirectoryLock {
    const std::string trouble = "cannot lock " + lockFile.string() + ": " + why;
    const PrivateFolder folder = privateFolder();
    if (folder.path.empty())
      return {State::Unavailable, -1, trouble + "; nor " + folder.problem + "; two games may run on this store"};
    const fs::path path = folder.path / (privateNameFor(directory) + ".lock");
    Attempt attempt = lockFileIn(path);
    if (attempt.kind == Attempt::Kind::Held)
      return {State::Held, attempt.fd, trouble + "; holding " + path.string() + " instead"};
    if (attempt.kind == Attempt::Kind::Taken) return {State::Taken, -1, {}};
    return {State::Unavailable, -1,
            trouble + "; nor " + path.string() + ", which " + attempt.why + "; two games may run on this store"};
  };

  if (::g_mkdir_with_parents(directory.c_str(), 0700) != 0)
    return standIn(std::string("cannot create its folder (") + std::strerror(errno) + ")");
  Attempt attempt = lockFileIn(lockFile);
  std::string note;
  if (attempt.kind == Attempt::Kind::Unusable) {
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || !lockFolderForARepair(folder)) {
      if (folder >= 0) ::close(folder);
      return standIn("it " + attempt.why);
    }
    // Another start may have put it right meanwhile.
    attempt = lockFileIn(lockFile);
    if (attempt.kind == Attempt::Kind::Unusable) {
      const std::string why = attempt.why;
      const std::string aside = moveLockAside(directory);
      if (!aside.empty()) {
        attempt = lockFileIn(lockFile);
        note = lockFile.string() + " " + why + "; moved it to " + aside + " and made a fresh one";
      } else {
        attempt.why = why + " and cannot be moved aside (" + std::strerror(errno) + ")";
      }
    }
    ::close(folder);  // and with it the folder's lock
  }
  switch (attempt.kind) {
    case Attempt::Kind::Held: return {State::Held, attempt.fd, note};
    case Attempt::Kind::Taken: return {State::Taken, -1, note};
    default: return standIn("it " + attempt.why);
  }
}

StoreDirectoryLock::StoreDirectoryLock(StoreDirectoryLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), note_(std::move(other.note_)) {}

StoreDirectoryLock& StoreDirectoryLock::operator=(StoreDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    state_ = other.state_;
    fd_ = std::exchange(other.fd_, -1);
    note_ = std::move(other.note_);
  }
  return *this;
}

StoreDirectoryLock::~StoreDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
