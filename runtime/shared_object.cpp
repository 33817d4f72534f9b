#include "shared_object.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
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

std::optional<json> scalarToJson(const Value& v) {
  switch (v.kind()) {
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
    default: return std::nullopt;
  }
}

// Undefined and objects other than arrays of scalars are not kept: the
// store holds plain values only. An undefined element of an array is a hole
// and becomes null.
std::optional<json> toJson(const Value& v) {
  if (auto array = v.as<Array>()) {
    json out = json::array();
    for (const Value& item : array->items()) {
      if (item.isUndefined()) {
        out.push_back(nullptr);
        continue;
      }
      auto element = scalarToJson(item);
      if (!element) return std::nullopt;
      out.push_back(std::move(*element));
    }
    return out;
  }
  return scalarToJson(v);
}

std::optional<Value> scalarFromJson(const json& j) {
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
    default: return std::nullopt;
  }
}

std::optional<Value> fromJson(const json& j) {
  if (j.is_array()) {
    auto array = std::make_shared<Array>();
    for (const json& element : j) {
      auto item = scalarFromJson(element);
      if (!item) return std::nullopt;
      array->push(std::move(*item));
    }
    return Value(array);
  }
  return scalarFromJson(j);
}

std::string serialize(const DynamicObject& data) {
  json out = json::object();
  for (const auto& [key, value] : data.properties())
    if (auto j = toJson(value)) out[key] = std::move(*j);
  // Strings that are not valid UTF-8 are written with replacement characters
  // rather than failing the whole flush.
  return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// --- Files -----------------------------------------------------------------

bool readAll(int fd, std::string& out) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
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

// Writes a temporary file beside the target, syncs it and renames it over
// the target, so a crash at any moment leaves the old file or the new one.
// Returns an error message, or an empty string; on failure the target is
// untouched and no temporary file is left.
std::string writeAtomically(const fs::path& target, const std::string& bytes) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (auto failure = makeDirectories(dir); !failure.empty()) return failure;

  std::string pattern = (dir / ("." + target.filename().string() + kTemporaryMark + "XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create a temporary file in " + dir.string() + ": " + errorText(errno);
  const std::string& temporary = pattern;

  auto failWith = [&](const std::string& what, int error) {
    ::unlink(temporary.c_str());
    return what + ": " + errorText(error);
  };
  if (!writeAll(fd, bytes)) {
    const int error = errno;
    ::close(fd);
    return failWith("cannot write " + temporary, error);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return failWith("cannot sync " + temporary, error);
  }
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  if (::close(fd) != 0) return failWith("cannot close " + temporary, errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return failWith("cannot replace " + target.string(), errno);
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

// Moves a damaged file out of the way, never over another file, so what the
// player had is kept for a look later.
std::string moveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  std::string aside = base;
  for (int counter = 2; pathExists(aside); ++counter) aside = base + "-" + std::to_string(counter);
  if (::rename(file.c_str(), aside.c_str()) != 0)
    return "could not move it aside (" + errorText(errno) + "); the next flush replaces it";
  return "moved it to " + aside;
}

}  // namespace

// --- SharedObject ----------------------------------------------------------

SharedObject::SharedObject(std::string name, std::optional<std::filesystem::path> file)
    : name_(std::move(name)), file_(std::move(file)) {}

FlushStatus SharedObject::flush(int /*minDiskSpace*/) {
  // A refused name was reported when the store was opened.
  if (!file_) return FlushStatus::Failed;
  const std::string failure = writeAtomically(*file_, serialize(*data_));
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

// A file that exists but cannot be read starts the store empty and is
// replaced by the next flush: refusing to save would lose everything the
// player does from now on, while the unreadable values are lost to the
// program anyway. A damaged file, which can be read, is moved aside instead.
void SharedObject::load() {
  const fs::path& file = *file_;
  const std::string who = "SharedObject " + printable(name_) + ": ";
  // O_NONBLOCK so that a FIFO in the file's place cannot hang the program.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // No file, or no directory yet: a first run.
    if (errno == ENOENT || errno == ENOTDIR) return;
    std::cerr << who << "cannot read " << file.string() << " (" << errorText(errno)
              << "); starting empty, the next flush replaces it\n";
    return;
  }
  std::string text;
  std::string why;
  struct stat st;
  if (::fstat(fd, &st) != 0) why = errorText(errno);
  else if (!S_ISREG(st.st_mode)) why = "not a regular file";
  else if (!readAll(fd, text)) why = errorText(errno);
  ::close(fd);
  if (!why.empty()) {
    std::cerr << who << "cannot read " << file.string() << " (" << why
              << "); starting empty, the next flush replaces it\n";
    return;
  }

  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    std::cerr << who << file.string() << " is not a JSON object; " << moveAside(file) << "; starting empty\n";
    return;
  }

  std::string skipped;
  for (const auto& [key, j] : parsed.items()) {
    if (auto value = fromJson(j)) {
      data_->set(key, std::move(*value));
    } else {
      skipped += (skipped.empty() ? "" : ", ") + printable(key);
    }
  }
  if (!skipped.empty())
    std::cerr << who << file.string() << ": skipped values that a store cannot hold: " << skipped << "\n";
}

// A crash between creating a temporary file and renaming it leaves the
// temporary behind. Only this store's own names are matched: the prefix and
// exactly mkstemp's six random characters.
void SharedObject::removeLeftoverTemporaries() const {
  const fs::path dir = file_->parent_path();
  const std::string prefix = temporaryPrefix(name_);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != prefix.size() + kTemporaryRandomLength || entry.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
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

}  // namespace rt
