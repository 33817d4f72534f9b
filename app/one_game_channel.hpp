#pragma once
// The one-game channel: how a later start asks the running game to show
// its window. The running game listens on a Unix socket at a path in the
// user's private folder (app/private_folder.hpp), where no other user can
// reach it; it also heeds only connections from its own user. Connecting
// is the request; nothing is read. The game answers with one byte once it
// has shown its window (or had shown it a moment before).
//
// Requests are taken on the main loop at a priority below input and frame
// ticks, and a bounded number per wake-up, each without blocking: a flood
// of connections delays a tap by one short batch at most.
#include <glib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app {

class OneGameChannel {
 public:
  // Connections taken per wake-up of the main loop.
  static constexpr int kRequestsPerWake = 16;
  // Requests closer together than this show the window once.
  static constexpr gint64 kShowIntervalUs = 250'000;

  // Listens at `path`, replacing a socket a game that ended left there, and
  // calls `show` on `context`'s loop (the default one when nullptr) for
  // each request. nullptr, with `problem` set, when it cannot listen.
  static std::unique_ptr<OneGameChannel> listen(const std::filesystem::path& path, std::function<void()> show,
                                                std::string& problem, GMainContext* context = nullptr);
  ~OneGameChannel();
  OneGameChannel(const OneGameChannel&) = delete;
  OneGameChannel& operator=(const OneGameChannel&) = delete;

  // Connections taken so far: from this user (answered), from others
  // (closed unanswered).
  long heeded() const { return heeded_; }
  long refused() const { return refused_; }

 private:
  OneGameChannel(std::filesystem::path path, int fd, std::function<void()> show);
  static gboolean onReadable(gint fd, GIOCondition condition, gpointer self);
  void takeRequests();

  std::filesystem::path path_;
  int fd_;
  ino_t inode_ = 0;  // the socket file this channel made, removed at its end
  std::function<void()> show_;
  GSource* source_ = nullptr;
  gint64 shownAt_ = 0;
  long heeded_ = 0;
  long refused_ = 0;
};

// A connection to the game listening at `path`, made without waiting:
// the descriptor (non-blocking), or -1 with errno set (EAGAIN: its queue
// is full).
int connectWithoutWaiting(const std::filesystem::path& path);

// Asks the game listening at `path` to show its window, trying again while
// that game is still starting (no socket yet, or its queue full) and
// waiting for its answer, all within `patience`. Empty when it answered;
// otherwise why it could not be reached.
std::string askToShow(const std::filesystem::path& path, std::chrono::milliseconds patience);

}  // namespace app
