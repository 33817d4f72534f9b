/*
 * Settles at construction which start runs, by the store folder's lock, and derives the channel's
 * path from that same folder, so a later start asks exactly where the first one listens.
 */
#include "app/single_instance.hpp"

#include <utility>

#include "app/private_folder.hpp"

namespace app {

SingleInstance::SingleInstance(const std::filesystem::path& storeDirectory)
    : lock_(StoreDirectoryLock::acquire(storeDirectory)) {
  const PrivateFolder folder = privateFolder();
  if (folder.path.empty()) channelProblem_ = folder.problem;
  else channelPath_ = folder.path / (privateNameFor(storeDirectory) + ".socket");
}

std::string SingleInstance::askTheFirstToShowItself(std::chrono::milliseconds patience) const {
  if (channelPath_.empty()) return channelProblem_;
  return askToShow(channelPath_, patience);
}

std::string SingleInstance::showOnRequest(std::function<void()> show) {
  // Without the lock nothing listens; once a channel stands, a further call leaves it and its
  // `show` alone.
  if (lock_.state() != StoreDirectoryLock::State::Held || channel_) return {};
  if (channelPath_.empty()) return channelProblem_;
  std::string problem;
  channel_ = OneGameChannel::listen(channelPath_, std::move(show), problem);
  return problem;
}

}  // namespace app
