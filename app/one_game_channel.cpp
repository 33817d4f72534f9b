#include "app/one_game_channel.hpp"

#include <glib-unix.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace app {
namespace {

namespace fs = std::filesystem;

// Enough for a few starts at once; a flood beyond it is refused by the
// kernel, not queued in the game.
constexpr int kBacklog = 16;
constexpr char kAnswer = '!';
// How often a start retries a game that is not listening yet.
constexpr std::chrono::milliseconds kRetryStep{50};

bool addressOf(const fs::path& path, sockaddr_un& address, std::string& problem) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof address.sun_path) {
    problem = "the path " + text + " is too long for a socket";
    return false;
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

std::string errorText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<OneGameChannel> OneGameChannel::listen(const fs::path& path, std::function<void()> show,
                                                       std::string& problem, GMainContext* context) {
  sockaddr_un address;
  if (!addressOf(path, address, problem)) return nullptr;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    problem = errorText("cannot make a socket");
    return nullptr;
  }
  // Whoever holds the store's lock owns this name: what lies there was left
  // by a game that ended.
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, kBacklog) != 0) {
    problem = errorText("cannot listen at " + path.string());
    ::close(fd);
    return nullptr;
  }
  // The private folder keeps others out already; the socket's own mode
  // does too, should the folder ever be opened.
  ::chmod(path.c_str(), 0600);
  std::unique_ptr<OneGameChannel> channel(new OneGameChannel(path, fd, std::move(show)));
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) channel->inode_ = st.st_ino;
  channel->source_ = g_unix_fd_source_new(fd, G_IO_IN);
  g_source_set_priority(channel->source_, G_PRIORITY_LOW);
  g_source_set_callback(channel->source_, G_SOURCE_FUNC(onReadable), channel.get(), nullptr);
  g_source_attach(channel->source_, context);
  return channel;
}

OneGameChannel::OneGameChannel(fs::path path, int fd, std::function<void()> show)
    : path_(std::move(path)), fd_(fd), show_(std::move(show)) {}

OneGameChannel::~OneGameChannel() {
  g_source_destroy(source_);
  g_source_unref(source_);
  ::close(fd_);
  struct stat st;
  if (::lstat(path_.c_str(), &st) == 0 && st.st_ino == inode_) ::unlink(path_.c_str());
}

gboolean OneGameChannel::onReadable(gint, GIOCondition, gpointer self) {
  static_cast<OneGameChannel*>(self)->takeRequests();
  return G_SOURCE_CONTINUE;
}

void OneGameChannel::takeRequests() {
  int ownUsers[kRequestsPerWake];
  int count = 0;
  for (int taken = 0; taken < kRequestsPerWake; ++taken) {
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;  // none left, or none can be taken now: the next wake-up tries again
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid()) {
      ownUsers[count++] = connection;
    } else {
      ++refused_;
      ::close(connection);
    }
  }
  if (count == 0) return;
  heeded_ += count;
  const gint64 now = g_get_monotonic_time();
  if (shownAt_ == 0 || now - shownAt_ >= kShowIntervalUs) {
    shownAt_ = now;
    show_();
  }
  for (int i = 0; i < count; ++i) {
    // A fresh connection's buffer is empty: this never waits.
    [[maybe_unused]] const ssize_t sent = ::send(ownUsers[i], &kAnswer, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    ::close(ownUsers[i]);
  }
}

int connectWithoutWaiting(const fs::path& path) {
  sockaddr_un address;
  std::string problem;
  if (!addressOf(path, address, problem)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

std::string askToShow(const fs::path& path, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience;
  auto left = [&] {
    return std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
  };
  for (;;) {
    const int fd = connectWithoutWaiting(path);
    if (fd >= 0) {
      pollfd wait{fd, POLLIN, 0};
      int ready;
      while ((ready = ::poll(&wait, 1, static_cast<int>(left()))) < 0 && errno == EINTR) {
      }
      char answer = 0;
      const bool answered = ready == 1 && ::recv(fd, &answer, 1, MSG_DONTWAIT) == 1 && answer == kAnswer;
      ::close(fd);
      if (answered) return {};
      return ready == 0 ? "no answer from " + path.string() + " within " + std::to_string(patience.count()) + " ms"
                        : path.string() + " closed without an answer";
    }
    const int error = errno;
    // Not listening yet (the game is still starting, or a socket of a game
    // that ended lies there), or its queue is full.
    const bool worthRetrying = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
    if (!worthRetrying || left() == 0) {
      errno = error;
      return errorText("cannot connect to " + path.string());
    }
    ::usleep(static_cast<useconds_t>(std::min<long>(left(), kRetryStep.count()) * 1000));
  }
}

}  // namespace app
