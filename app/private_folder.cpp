/*
 * Finds a folder closed to other users and names what one store folder keeps in it. An unfit
 * runtime folder is passed over silently; a failure of the fallback comes back as the reason.
 */
#include "app/private_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

// A folder that is the user's and that no one else may enter or change.
std::string notPrivate(const struct stat& st) {
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  // 077 covers the bits of group and others: 0700 passes, 0750 leaves 050 and is refused.
  if ((st.st_mode & 077) != 0) return "is open to other users";
  return {};
}

}  // namespace

PrivateFolder privateFolder() { return privateFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp"); }

PrivateFolder privateFolder(const char* runtimeDir, const std::filesystem::path& shared) {
  if (runtimeDir && runtimeDir[0] == '/') {
    struct stat st;
    if (::stat(runtimeDir, &st) == 0 && notPrivate(st).empty()) return {runtimeDir, {}};
  }
  const std::filesystem::path own = shared / ("dorvelinka-" + std::to_string(::geteuid()));
  // A folder that exists already may be anyone's, so the checks below apply to it as to a new one.
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
    return {{}, "cannot create " + own.string() + ": " + std::strerror(errno)};
  struct stat st;
  // lstat, because stat would follow a link and judge its target instead.
  if (::lstat(own.c_str(), &st) != 0) return {{}, "cannot look at " + own.string() + ": " + std::strerror(errno)};
  if (S_ISLNK(st.st_mode)) return {{}, own.string() + " is a symbolic link"};
  if (auto why = notPrivate(st); !why.empty()) return {{}, own.string() + " " + why};
  return {own, {}};
}

std::string privateNameFor(const std::filesystem::path& storeDirectory) {
  char name[64];
  struct stat st;
  if (::stat(storeDirectory.c_str(), &st) == 0) {
    std::snprintf(name, sizeof name, "dorvelinka-%ju-%ju", static_cast<std::uintmax_t>(st.st_dev),
                  static_cast<std::uintmax_t>(st.st_ino));
    return name;
  }
  // FNV-1a: the same digest for the same path, in every build.
  std::uint64_t digest = 14695981039346656037ull;
  std::error_code ec;
  // Made absolute first: one relative path means different folders from different working
  // directories.
  for (unsigned char c : std::filesystem::absolute(storeDirectory, ec).string())
    digest = (digest ^ c) * 1099511628211ull;
  std::snprintf(name, sizeof name, "dorvelinka-path-%016" PRIx64, digest);
  return name;
}

}  // namespace app
