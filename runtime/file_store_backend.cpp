#include "runtime/file_store_backend.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkstemp's XXXXXX

std::string errorText(int error) { return std::strerror(error); }

// --- Files -----------------------------------------------------------------

// Reads up to `limit` bytes and a little more, so a caller can tell that
// there was more; whole chunks only, since some /proc files refuse reads
// of odd sizes. Files in /proc report a size of 0 and some never end: the
// limit keeps them from growing the string without end.
bool readAtMost(int fd, std::size_t limit, std::string& out) {
  constexpr std::size_t kChunk = 64 * 1024;
  std::vector<char> buffer(kChunk);
  while (out.size() <= limit) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// mkdir -p with mode 0700: a program's saves are private to its user.
// Returns an error message, or an empty string.
std::string makeDirectories(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) == 0) return {};
  int error = errno;
  if (error == ENOENT) {
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir) {
      if (auto failure = makeDirectories(parent); !failure.empty()) return failure;
      if (::mkdir(dir.c_str(), 0700) == 0) return {};
      error = errno;
    }
  }
  if (error == EEXIST) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return "cannot create directory " + dir.string() + ": a file of that name is in the way";
  }
  return "cannot create directory " + dir.string() + ": " + errorText(error);
}

// Makes a rename in the directory durable. File systems that cannot sync a
// directory say EINVAL; there is nothing more to do on them.
std::string syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open directory " + dir.string() + " to sync it: " + errorText(errno);
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (rc != 0 && error != EINVAL) return "cannot sync directory " + dir.string() + ": " + errorText(error);
  return {};
}

// A temporary file beside the target, held under an exclusive flock for as
// long as it is written, so that a store opened meanwhile by another
// process knows it is not left over. Returns the descriptor, or -1 with
// errno set.
int createLockedTemporary(const fs::path& target, std::string& path) {
  const fs::path dir = target.parent_path();
  for (int attempt = 0;; ++attempt) {
    path = (dir / ("." + target.filename().string() + kTemporaryMark + "XXXXXX")).string();
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return fd;  // no locks on this file system: go on without
    } else {
      // Between its creation and the lock another process may have taken
      // it for a leftover and removed it.
      struct stat st;
      if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    }
    ::close(fd);  // that process removes it
    if (attempt == 3) {
      errno = EBUSY;
      return -1;
    }
  }
}

// Writes a temporary file beside the target, syncs it and renames it over
// the target, so a crash at any moment leaves the old file or the new one.
// On failure the target is untouched and no temporary file is left. Once
// the rename is done the new file is there: a folder that cannot be synced
// after it only means that a power cut may still bring the old one back.
StoreWrite writeAtomically(const fs::path& target, const std::string& bytes) {
  const auto failed = [](std::string why) { return StoreWrite{StoreWrite::Kind::Failed, std::move(why)}; };
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (auto failure = makeDirectories(dir); !failure.empty()) return failed(failure);

  std::string temporary;
  const int fd = createLockedTemporary(target, temporary);
  if (fd < 0) return failed("cannot create a temporary file in " + dir.string() + ": " + errorText(errno));

  auto failWith = [&](const std::string& what, int error) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return failed(what + ": " + errorText(error));
  };
  if (!writeAll(fd, bytes)) return failWith("cannot write " + temporary, errno);
  if (::fsync(fd) != 0) return failWith("cannot sync " + temporary, errno);
  // Renamed while still open and locked, so it never lies there unlocked.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return failWith("cannot replace " + target.string(), errno);
  // The data is synced: an error from close can tell nothing more.
  ::close(fd);
  if (auto unsynced = syncDirectory(dir); !unsynced.empty()) return {StoreWrite::Kind::WrittenNotDurable, unsynced};
  return {};
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

bool pathExists(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// Moves a file the store did not take in out of the way, never over
// another file, so what the player had is kept for a look later. Returns
// where it went, or an empty string with errno set.
std::string renameAside(const fs::path& file, const std::string& suffix) {
  const std::string base = file.string() + "." + suffix + "-" + utcStamp();
  std::string aside = base;
  for (int counter = 2; pathExists(aside); ++counter) aside = base + "-" + std::to_string(counter);
  if (::rename(file.c_str(), aside.c_str()) != 0) return {};
  return aside;
}

}  // namespace

// --- FileStoreBackend ------------------------------------------------------

// Only this store's own names are matched (the prefix and exactly mkstemp's
// six random characters), and only those that no live process holds
// locked: another copy of the program may be writing one.
void FileStoreBackend::prepare(const std::string& name) {
  const std::string prefix = "." + name + ".json" + kTemporaryMark;
  std::error_code ec;
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != prefix.size() + kTemporaryRandomLength || entry.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string path = it->path().string();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      // A symbolic link is nobody's temporary; a directory or a file we may
      // not open is not ours to remove.
      if (errno == ELOOP) ::unlink(path.c_str());
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
}

StoreReading FileStoreBackend::read(const std::string& name, std::size_t limit) {
  const fs::path file = fileOf(name);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // No file, or no directory yet: a first run.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {StoreReading::Kind::Unreadable, {}, errorText(errno)};
  }
  StoreReading r;
  r.kind = StoreReading::Kind::Text;
  struct stat st;
  if (::fstat(fd, &st) != 0) r = {StoreReading::Kind::Unreadable, {}, errorText(errno)};
  else if (!S_ISREG(st.st_mode)) r = {StoreReading::Kind::Unreadable, {}, "not a regular file"};
  else if (static_cast<std::uintmax_t>(st.st_size) > limit)
    r = {StoreReading::Kind::Oversized, {}, std::to_string(st.st_size)};
  else if (!readAtMost(fd, limit, r.text)) r = {StoreReading::Kind::Unreadable, {}, errorText(errno)};
  else if (r.text.size() > limit) r = {StoreReading::Kind::Oversized, {}, "more than " + std::to_string(limit)};
  ::close(fd);
  return r;
}

StoreWrite FileStoreBackend::write(const std::string& name, const std::string& text) {
  return writeAtomically(fileOf(name), text);
}

std::string FileStoreBackend::moveAside(const std::string& name, const std::string& suffix, std::string& error) {
  const std::string aside = renameAside(fileOf(name), suffix);
  if (aside.empty()) error = errorText(errno);
  return aside;
}

}  // namespace rt
