#include "runtime/posix_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace rt::posix {

namespace fs = std::filesystem;

std::string errorText(int error) { return std::strerror(error); }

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

}  // namespace rt::posix
