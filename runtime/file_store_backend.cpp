#include "runtime/file_store_backend.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "runtime/diagnostics.hpp"
#include "runtime/posix_files.hpp"

namespace rt {
namespace {

namespace fs = std::filesystem;
using posix::errorText;
using posix::makeDirectories;
using posix::pathExists;
using posix::readAtMost;
using posix::syncDirectory;
using posix::utcStamp;
using posix::writeAll;

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkstemp's XXXXXX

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

std::filesystem::path FileStoreBackend::defaultDirectory(const std::string& appDirName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / appDirName;
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) home = env;
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) {
    diagnostics().say("SharedObject: no home directory; saving under the current directory");
    home = ".";
  }
  return fs::path(home) / ".local" / "share" / appDirName;
}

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
