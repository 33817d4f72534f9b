#pragma once
// One game per user and store: the first start holds the store folder's
// lock for its whole run; a later start asks it to show its window and
// ends, so two copies never write their own versions of the same saves.
// The lock alone decides who runs; the request to show the window goes
// over the one-game channel (app/one_game_channel.hpp), at a path in the
// user's private folder named after the store folder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/one_game_channel.hpp"
#include "app/store_directory_lock.hpp"

namespace app {

class SingleInstance {
 public:
  // How long a later start waits for the running game's answer.
  static constexpr std::chrono::milliseconds kPatience{3000};

  explicit SingleInstance(const std::filesystem::path& storeDirectory);

  // False when another copy of the game runs on this store folder.
  bool first() const { return lock_.state() != StoreDirectoryLock::State::Taken; }
  // What went differently with the lock, for one line on stderr; empty
  // when nothing did.
  const std::string& lockNote() const { return lock_.note(); }

  // For a later start: asks the running game to show its window. Empty
  // when it did; otherwise why it could not be reached.
  std::string askTheFirstToShowItself(std::chrono::milliseconds patience = kPatience) const;

  // For the first start: from now on a later start's request calls `show`
  // on the main loop. Empty, or why no later start can reach this game.
  std::string showOnRequest(std::function<void()> show);

 private:
  StoreDirectoryLock lock_;
  std::filesystem::path channelPath_;  // empty: no private folder (`channelProblem_`)
  std::string channelProblem_;
  std::unique_ptr<OneGameChannel> channel_;
};

}  // namespace app
