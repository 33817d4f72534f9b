#pragma once
// A fresh directory, removed with everything in it afterwards, for the
// tests and the benchmarks: in the system's temporary folder ($TMPDIR, else
// /tmp), or in memory (/dev/shm, falling back to the temporary folder) for
// runs that flush a store so often that syncing the disk would be most of
// their time. The path is empty when no directory could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempDir {
 public:
  enum class Place { TempFolder, Memory };

  explicit TempDir(Place place = Place::TempFolder) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::temp_directory_path();
    if (place == Place::Memory && std::filesystem::is_directory("/dev/shm", ec)) parent = "/dev/shm";
    std::string pattern = (parent / "dorv-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // A test may have taken the owner's rights away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
