#pragma once
// A folder only this user can enter, for what other users of the machine
// must not reach: the one-game channel, and the lock when the store's own
// folder cannot hold one. $XDG_RUNTIME_DIR when it is a folder of the
// user's closed to everyone else; otherwise /tmp/dorvelinka-<uid>, made
// here with mode 0700, or taken only when it is a real folder (not a link)
// of the user's, closed to everyone else. /tmp is sticky, so nobody else can
// swap that folder once it is found to be ours.
#include <filesystem>
#include <string>

namespace app {

struct PrivateFolder {
  std::filesystem::path path;  // empty: there is none, and `problem` says why
  std::string problem;
};

PrivateFolder privateFolder();
// The same, with $XDG_RUNTIME_DIR's value (or nullptr) and the shared
// folder that holds the fallback given.
PrivateFolder privateFolder(const char* runtimeDir, const std::filesystem::path& shared);

// A name for the things in the private folder that belong to one store
// folder: its device and inode, so that every path to the same folder gives
// the same name; a digest of the path when the folder cannot be looked at.
std::string privateNameFor(const std::filesystem::path& storeDirectory);

}  // namespace app
