#include "shared_object.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::size_t kMaxNameLength = 100;
constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkstemp's XXXXXX

std::string errorText(int error) { return std::strerror(error); }

// A name for a one-line message: control characters escaped, long names cut.
std::string printable(const std::string& s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size() && i < kMaxNameLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) {
      static const char* digits = "0123456789abcdef";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (s.size() > kMaxNameLength) out += "...";
  return out + "\"";
}

std::string temporaryPrefix(const std::string& name) { return "." + name + ".json" + kTemporaryMark; }

// --- Values <-> JSON -------------------------------------------------------

// The language's value of a JSON value, kept whole: objects become dynamic
// objects, arrays arrays. The file's nesting was checked before, so the
// recursion is bounded.
Value fromJson(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return Value::null();
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer: return Value(j.get<std::int64_t>());
    case json::value_t::number_unsigned: {
      // The parser gives every non-negative integer as unsigned.
      const auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Value(static_cast<std::int64_t>(u));
      return Value(static_cast<double>(u));
    }
    case json::value_t::number_float: return Value(j.get<double>());
    case json::value_t::string: return Value(j.get<std::string>());
    case json::value_t::array: {
      auto array = std::make_shared<Array>();
      for (const json& element : j) array->push(fromJson(element));
      return Value(array);
    }
    case json::value_t::object: {
      auto object = std::make_shared<DynamicObject>();
      for (const auto& [key, value] : j.items()) object->set(key, fromJson(value));
      return Value(object);
    }
    default: return Value::null();  // binary and discarded: the parser makes neither from text
  }
}

// Plain data is kept: null, booleans, numbers, strings, and arrays and
// dynamic objects of them. A value holding anything else (a clip, a
// timer), or nested past what a store may read back (a value that holds
// itself is), is not written. Undefined is a hole: null in an array, no
// key in an object. `level` is where the value lies: the file's top object
// is level 1, its values level 2.
std::optional<json> toJson(const Value& v, int level) {
  switch (v.kind()) {
    case Value::Kind::Undefined: return std::nullopt;
    case Value::Kind::Null: return json(nullptr);
    case Value::Kind::Boolean: return json(v.asBoolean());
    case Value::Kind::Integer: return json(v.asInteger());
    case Value::Kind::Number: {
      // JSON has no NaN or infinity; they are written as null, as the
      // language's own JSON writer does.
      const double d = v.toNumber();
      return std::isfinite(d) ? json(d) : json(nullptr);
    }
    case Value::Kind::String: return json(v.asString());
    case Value::Kind::Object: break;
  }
  if (level > SharedObject::kMaxNesting) return std::nullopt;
  if (auto array = v.as<Array>()) {
    json out = json::array();
    for (const Value& item : array->items()) {
      if (item.isUndefined()) {
        out.push_back(nullptr);
        continue;
      }
      auto element = toJson(item, level + 1);
      if (!element) return std::nullopt;
      out.push_back(std::move(*element));
    }
    return out;
  }
  if (auto object = v.as<DynamicObject>()) {
    json out = json::object();
    for (const auto& [key, item] : object->properties()) {
      if (item.isUndefined()) continue;
      auto element = toJson(item, level + 1);
      if (!element) return std::nullopt;
      out[key] = std::move(*element);
    }
    return out;
  }
  return std::nullopt;
}

// The file's text for `data`: indented for a person to read, or compact
// where indenting would make it too large to read back. Empty when even
// that is too large.
std::string serialize(const DynamicObject& data) {
  json out = json::object();
  for (const auto& [key, value] : data.properties())
    if (auto j = toJson(value, 2)) out[key] = std::move(*j);
  // Strings that are not valid UTF-8 are written with replacement characters
  // rather than failing the whole flush.
  std::string text = out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  if (text.size() > SharedObject::kMaxFileBytes) text = out.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  if (text.size() > SharedObject::kMaxFileBytes) return {};
  return text;
}

// Parses a store file's text, measuring how deep arrays and objects nest
// (the top object is 1) on the way.
json parseStoreText(const std::string& text, int& nesting) {
  nesting = 0;
  const json::parser_callback_t measure = [&nesting](int depth, json::parse_event_t event, json&) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
      nesting = std::max(nesting, depth + 1);
    return true;
  };
  return json::parse(text, measure, /*allow_exceptions=*/false);
}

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
// Returns an error message, or an empty string; on failure the target is
// untouched and no temporary file is left.
std::string writeAtomically(const fs::path& target, const std::string& bytes) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (auto failure = makeDirectories(dir); !failure.empty()) return failure;

  std::string temporary;
  const int fd = createLockedTemporary(target, temporary);
  if (fd < 0) return "cannot create a temporary file in " + dir.string() + ": " + errorText(errno);

  auto failWith = [&](const std::string& what, int error) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return what + ": " + errorText(error);
  };
  if (!writeAll(fd, bytes)) return failWith("cannot write " + temporary, errno);
  if (::fsync(fd) != 0) return failWith("cannot sync " + temporary, errno);
  // Renamed while still open and locked, so it never lies there unlocked.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return failWith("cannot replace " + target.string(), errno);
  // The data is synced: an error from close can tell nothing more.
  ::close(fd);
  return syncDirectory(dir);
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
std::string moveAside(const fs::path& file, const std::string& suffix) {
  const std::string base = file.string() + "." + suffix + "-" + utcStamp();
  std::string aside = base;
  for (int counter = 2; pathExists(aside); ++counter) aside = base + "-" + std::to_string(counter);
  if (::rename(file.c_str(), aside.c_str()) != 0) return {};
  return aside;
}

}  // namespace

// --- SharedObject ----------------------------------------------------------

SharedObject::SharedObject(std::string name, std::optional<std::filesystem::path> file)
    : name_(std::move(name)), file_(std::move(file)) {}

FlushStatus SharedObject::flush(int /*minDiskSpace*/) {
  // A refused name was reported when the store was opened, and so was a
  // file that is left alone.
  if (!file_ || leaveFileAlone_) return FlushStatus::Failed;
  std::string failure;
  const std::string text = serialize(*data_);
  if (text.empty()) {
    failure = "the values would take more than " + std::to_string(kMaxFileBytes) +
              " bytes, more than a store may read back";
  } else {
    failure = writeAtomically(*file_, text);
  }
  if (failure.empty()) {
    failureReported_ = false;
    return FlushStatus::Flushed;
  }
  // One line per run of failures: a store flushed on every change would
  // otherwise repeat the same complaint all game long.
  if (!failureReported_) {
    std::cerr << "SharedObject " << printable(name_) << ": not saved, " << failure
              << "; keeping the values in memory\n";
    failureReported_ = true;
  }
  return FlushStatus::Failed;
}

void SharedObject::setAside(const std::string& suffix, const std::string& why) {
  const fs::path& file = *file_;
  const std::string aside = moveAside(file, suffix);
  const int error = errno;
  std::cerr << "SharedObject " << printable(name_) << ": " << file.string() << " " << why << "; ";
  if (!aside.empty()) {
    std::cerr << "moved it to " << aside << "; starting empty\n";
    return;
  }
  std::cerr << "cannot move it aside (" << errorText(error)
            << "); starting empty, keeping this run's values in memory and writing nothing over it\n";
  leaveFileAlone_ = true;
}

// Whatever lies in the file's place that the store cannot take in is kept:
// a file that cannot be read may hold a best score that the next run can
// read again, and one that reads wrongly may be mended by hand.
void SharedObject::load() {
  const fs::path& file = *file_;
  // O_NONBLOCK so that a FIFO in the file's place cannot hang the program.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // No file, or no directory yet: a first run.
    if (errno == ENOENT || errno == ENOTDIR) return;
    setAside("unreadable", "cannot be read (" + errorText(errno) + ")");
    return;
  }
  std::string text;
  std::string unreadable, oversized;
  struct stat st;
  if (::fstat(fd, &st) != 0) unreadable = errorText(errno);
  else if (!S_ISREG(st.st_mode)) unreadable = "not a regular file";
  else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) oversized = std::to_string(st.st_size);
  else if (!readAtMost(fd, kMaxFileBytes, text)) unreadable = errorText(errno);
  else if (text.size() > kMaxFileBytes) oversized = "more than " + std::to_string(kMaxFileBytes);
  ::close(fd);
  if (!unreadable.empty()) {
    setAside("unreadable", "cannot be read (" + unreadable + ")");
    return;
  }
  if (!oversized.empty()) {
    setAside("corrupt", "holds " + oversized + " bytes, more than a store ever does");
    return;
  }

  int nesting = 0;
  const json parsed = parseStoreText(text, nesting);
  if (parsed.is_discarded() || !parsed.is_object()) {
    setAside("corrupt", "is not a JSON object");
    return;
  }
  if (nesting > kMaxNesting) {
    setAside("corrupt", "nests values " + std::to_string(nesting) + " deep, more than a store ever does");
    return;
  }
  for (const auto& [key, j] : parsed.items()) data_->set(key, fromJson(j));
}

// A crash between creating a temporary file and renaming it leaves the
// temporary behind. Only this store's own names are matched (the prefix and
// exactly mkstemp's six random characters), and only those that no live
// process holds locked: another copy of the program may be writing one.
void SharedObject::removeLeftoverTemporaries() const {
  const fs::path dir = file_->parent_path();
  const std::string prefix = temporaryPrefix(name_);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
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

// --- SharedObjectStore -----------------------------------------------------

SharedObjectStore::SharedObjectStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::filesystem::path SharedObjectStore::defaultDirectory(const std::string& appDirName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / appDirName;
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) home = env;
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) {
    std::cerr << "SharedObject: no home directory; saving under the current directory\n";
    home = ".";
  }
  return fs::path(home) / ".local" / "share" / appDirName;
}

bool SharedObjectStore::validName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::shared_ptr<SharedObject> SharedObjectStore::getLocal(const std::string& name) {
  if (auto it = objects_.find(name); it != objects_.end()) return it->second;
  std::optional<fs::path> file;
  if (validName(name)) {
    file = directory_ / (name + ".json");
  } else {
    std::cerr << "SharedObject " << printable(name)
              << ": not a usable store name (1 to 100 of A-Z a-z 0-9 _ . -, not starting with '.');"
                 " keeping it in memory only\n";
  }
  std::shared_ptr<SharedObject> object(new SharedObject(name, std::move(file)));
  if (object->persistent()) {
    object->removeLeftoverTemporaries();
    object->load();
  }
  objects_.emplace(name, object);
  return object;
}

// --- StoreDirectoryLock ----------------------------------------------------

StoreDirectoryLock StoreDirectoryLock::acquire(const std::filesystem::path& directory) {
  if (auto failure = makeDirectories(directory); !failure.empty()) return {State::Unavailable, -1, failure};
  const fs::path lockFile = directory / ".lock";
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) return {State::Unavailable, -1, "cannot open " + lockFile.string() + ": " + errorText(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {State::Held, fd, {}};
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return {State::Taken, -1, {}};
  return {State::Unavailable, -1, "cannot lock " + lockFile.string() + ": " + errorText(error)};
}

StoreDirectoryLock::StoreDirectoryLock(StoreDirectoryLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), problem_(std::move(other.problem_)) {}

StoreDirectoryLock& StoreDirectoryLock::operator=(StoreDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    state_ = other.state_;
    fd_ = std::exchange(other.fd_, -1);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

StoreDirectoryLock::~StoreDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace rt
