#pragma once
// Stores as files: <directory>/<name>.json. A write replaces the file
// atomically (a temporary file beside it, synced, renamed over it, the
// directory synced), so a crash leaves the old file or the new one, never
// a torn one. A temporary is held locked while it is written, so another
// copy of the program opening the store meanwhile does not take it for a
// leftover. A file moved aside is renamed <file>.<suffix>-<UTC>, never over
// another file.
#include <filesystem>
#include <string>

#include "runtime/store_backend.hpp"

namespace rt {

class FileStoreBackend : public StoreBackend {
 public:
  // The directory is created (mode 0700) on the first write, not before.
  explicit FileStoreBackend(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Where a program keeps its stores: $XDG_DATA_HOME/<app>, or
  // $HOME/.local/share/<app> when XDG_DATA_HOME is unset, empty or relative.
  static std::filesystem::path defaultDirectory(const std::string& appDirName);

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path fileOf(const std::string& name) const { return directory_ / (name + ".json"); }

  // Removes the temporaries a crash between creating one and renaming it
  // left behind: only this store's own, and only those no live process
  // holds locked.
  void prepare(const std::string& name) override;
  // O_NONBLOCK, so that a FIFO in the file's place cannot hang the program;
  // anything but a regular file is unreadable.
  StoreReading read(const std::string& name, std::size_t limit) override;
  StoreWrite write(const std::string& name, const std::string& text) override;
  std::string moveAside(const std::string& name, const std::string& suffix, std::string& error) override;
  std::string location(const std::string& name) const override { return fileOf(name).string(); }

 private:
  std::filesystem::path directory_;
};

}  // namespace rt
