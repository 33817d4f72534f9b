// One game per user and store, against broken lock files, other users of
// the machine and floods of requests. Every case that depends on who owns
// what runs in a child that has become an unprivileged user (CI runs the
// tests as root, and permissions do not stop root); cases that need a
// second user, or a file of root's, are skipped without root.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/one_game_channel.hpp"
#include "app/private_folder.hpp"
#include "app/single_instance.hpp"
#include "app/store_directory_lock.hpp"
#include "program/program_classes.hpp"
#include "program/program_player.hpp"
#include "tests/faults/child_process.hpp"
#include "tests/faults/game_play.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace faults {
namespace {

bool root() { return ::geteuid() == 0; }

// A folder of `uid`'s that only it may enter (the caller's own without root).
fs::path privateFolderOf(const fs::path& parent, const std::string& name, uid_t uid) {
  const fs::path folder = parent / name;
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0700);
  if (root()) {
    EXPECT_EQ(::lchown(folder.c_str(), uid, uid), 0);
  }
  return folder;
}

bool answered(int fd) {
  char c;
  return ::recv(fd, &c, 1, MSG_DONTWAIT) == 1;
}

// --- The lock ---------------------------------------------------------------

// A second start in a process of its own, as a start is. Where it counts
// itself first, it opens the store as a game does and, once told to, starts
// a new game of its own: the saves of two games on one store.
class SecondStart {
 public:
  explicit SecondStart(const fs::path& dir) {
    int up[2], down[2];
    EXPECT_EQ(::pipe(up), 0);
    EXPECT_EQ(::pipe(down), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      app::SingleInstance start(dir);
      const char first = start.first() ? 'F' : 'S';
      std::optional<ProgramSession> game;
      if (start.first()) {
        game.emplace(dir);
        game->toMenu();
      }
      writeAllTo(up[1], std::string(1, first));
      char go;
      if (game && ::read(down[0], &go, 1) == 1) {
        game->tap("newGame");
        game->watchShowing(3);
      }
      std::_Exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    fromIt_ = up[0];
    toIt_ = down[1];
    char first = 0;
    firstToo_ = ::read(fromIt_, &first, 1) == 1 && first == 'F';
  }
  bool countedItselfFirst() const { return firstToo_; }
  // Lets it play, if it runs, and waits for its end.
  void playAndEnd() {
    if (firstToo_) writeAllTo(toIt_, "g");
    ::close(toIt_);
    ::close(fromIt_);
    int status;
    ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_;
  int fromIt_, toIt_;
  bool firstToo_ = false;
};

struct BrokenLock {
  const char* name;
  // Makes `.lock` in `dir`; `elsewhere` is a folder the user may write in.
  std::function<void(const fs::path& lock, const fs::path& elsewhere)> make;
  bool root;  // the lock stays root's: needs root to make
};

void PrintTo(const BrokenLock& c, std::ostream* os) { *os << c.name; }

class BrokenLockFile : public ::testing::TestWithParam<BrokenLock> {};

// The first start moves the broken lock aside, untouched, and says so in
// one line; the second finds the game running; the running game's best
// score is what the store keeps.
TEST_P(BrokenLockFile, IsMovedAsideAndOneGameRuns) {
  const BrokenLock& c = GetParam();
  if (c.root && !root()) GTEST_SKIP() << "a file of root's needs root to make";
  programMovie();
  programClasses();
  TempDir tmp;
  const uid_t user = root() ? kNobody : ::geteuid();
  if (root()) {
    ASSERT_EQ(::chown(tmp.path().c_str(), user, user), 0);
  }
  const fs::path run = privateFolderOf(tmp.path(), "run", user);
  const fs::path dir = privateFolderOf(tmp.path(), "dorvelinka", user);
  const fs::path elsewhere = privateFolderOf(tmp.path(), "elsewhere", user);
  const fs::path lock = dir / ".lock";
  c.make(lock, elsewhere);
  struct stat made;
  ASSERT_EQ(::lstat(lock.c_str(), &made), 0);
  if (root() && !c.root) {
    ASSERT_EQ(::lchown(lock.c_str(), user, user), 0);
  }

  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    becomeUser(user, reportFd);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    std::string report;
    {
      app::SingleInstance start(dir);
      if (!start.first()) return "the first start did not run";
      ProgramSession game(dir);
      game.toMenu();
      SecondStart second(dir);
      if (second.countedItselfFirst()) report += " the second start ran a game too;";
      winALevelThenLoseOne(game);
      second.playAndEnd();
      std::fputs((start.lockNote() + "\n").c_str(), stderr);
    }
    if (readStore(dir).value("maxScore", 0) != 3) report += " the best score was lost: " + readStore(dir).dump();
    std::vector<std::string> aside;
    for (const auto& name : entries(dir))
      if (name.starts_with(".lock.unusable-")) aside.push_back(name);
    struct stat kept;
    if (aside.size() != 1 || ::lstat((dir / aside[0]).c_str(), &kept) != 0)
      return report + " not moved aside once: " + std::to_string(aside.size());
    if (kept.st_ino != made.st_ino || (kept.st_mode & S_IFMT) != (made.st_mode & S_IFMT))
      report += " what was moved aside is not the broken lock";
    if (!entries(elsewhere).empty()) report += " something was made through the lock: " + entries(elsewhere)[0];
    if (::testing::Test::HasFailure()) report += " a check failed in the child (see above)";
    return report;
  });
  EXPECT_CHILD_PASSED(out);
  EXPECT_EQ(lineCount(out.stderrText), 1u) << out.stderrText;
  EXPECT_NE(out.stderrText.find(lock.string() + " "), std::string::npos) << out.stderrText;
  EXPECT_NE(out.stderrText.find("moved it to " + lock.string() + ".unusable-"), std::string::npos) << out.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Store, BrokenLockFile,
    ::testing::Values(
        // Followed, it would make a file wherever the link points.
        BrokenLock{"SymbolicLink",
                   [](const fs::path& lock, const fs::path& elsewhere) {
                     fs::create_symlink(elsewhere / "lock", lock);
                   },
                   false},
        BrokenLock{"Folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }, false},
        // Opened for reading, a FIFO would wait for a writer.
        BrokenLock{"Fifo", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
                   false},
        BrokenLock{"NoPermission",
                   [](const fs::path& lock, const fs::path&) {
                     writeBytes(lock, "");
                     ::chmod(lock.c_str(), 0);
                   },
                   false},
        // As a run with `sudo -E` leaves it.
        BrokenLock{"RootsFile",
                   [](const fs::path& lock, const fs::path&) {
                     writeBytes(lock, "");
                     ::chmod(lock.c_str(), 0600);
                   },
                   true},
        // Readable, and so lockable, but root could hold it to keep the
        // game from starting.
        BrokenLock{"RootsReadableFile",
                   [](const fs::path& lock, const fs::path&) {
                     writeBytes(lock, "");
                     ::chmod(lock.c_str(), 0644);
                   },
                   true}),
    [](const ::testing::TestParamInfo<BrokenLock>& info) { return std::string(info.param.name); });

TEST(StoreDirectoryLock, OneHolderOfAFolderAtATime) {
  using State = app::StoreDirectoryLock::State;
  TempDir tmp;
  const fs::path storeDir = tmp.path() / "data" / "app";
  {
    auto first = app::StoreDirectoryLock::acquire(storeDir);
    EXPECT_EQ(first.state(), State::Held);
    EXPECT_EQ(first.note(), "");
    EXPECT_EQ(app::StoreDirectoryLock::acquire(storeDir).state(), State::Taken);
    EXPECT_EQ(app::StoreDirectoryLock::acquire(tmp.path() / "elsewhere").state(), State::Held);
  }
  EXPECT_EQ(app::StoreDirectoryLock::acquire(storeDir).state(), State::Held) << "released with its holder";
  struct stat st;
  ASSERT_EQ(::stat(storeDir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Where the store's folder can hold no lock, a lock in the user's private
// folder stands in for it, and the first start says so.
struct FolderWithoutLock {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  bool root;
};

void PrintTo(const FolderWithoutLock& c, std::ostream* os) { *os << c.name; }

class StoreFolderWithoutLock : public ::testing::TestWithParam<FolderWithoutLock> {};

TEST_P(StoreFolderWithoutLock, TakesAStandInLock) {
  const FolderWithoutLock& c = GetParam();
  if (c.root && !root()) GTEST_SKIP() << "a folder of root's needs root to make";
  TempDir tmp;
  const uid_t user = root() ? kNobody : ::geteuid();
  if (root()) {
    ASSERT_EQ(::chown(tmp.path().c_str(), user, user), 0);
  }
  const fs::path run = privateFolderOf(tmp.path(), "run", user);
  const fs::path dir = tmp.path() / "dorvelinka";
  c.make(dir);
  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    becomeUser(user, reportFd);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    using State = app::StoreDirectoryLock::State;
    auto first = app::StoreDirectoryLock::acquire(dir);
    auto second = app::StoreDirectoryLock::acquire(dir);
    std::string report;
    if (first.state() != State::Held) report += " the first start holds no lock: " + first.note();
    if (second.state() != State::Taken) report += " the second start was not told of the first";
    const std::string standIn = (run / (app::privateNameFor(dir) + ".lock")).string();
    if (first.note().find("holding " + standIn + " instead") == std::string::npos) report += " " + first.note();
    return report;
  });
  EXPECT_CHILD_PASSED(out);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreFolderWithoutLock,
    ::testing::Values(FolderWithoutLock{"AFileInItsWay", [](const fs::path& dir) { writeBytes(dir, "x"); }, false},
                      // As a first run with `sudo -E` leaves it.
                      FolderWithoutLock{"RootsFolder",
                                        [](const fs::path& dir) {
                                          fs::create_directory(dir);
                                          ::chown(dir.c_str(), 0, 0);
                                          ::chmod(dir.c_str(), 0700);
                                        },
                                        true}),
    [](const ::testing::TestParamInfo<FolderWithoutLock>& info) { return std::string(info.param.name); });

// --- The private folder -----------------------------------------------------

TEST(PrivateFolder, IsTheUsersOwnAndClosedToOthers) {
  TempDir tmp;
  const std::string uid = std::to_string(::geteuid());
  const fs::path runtime = tmp.path() / "runtime";
  const fs::path shared = tmp.path() / "shared";
  fs::create_directory(runtime);
  fs::create_directory(shared);
  ::chmod(runtime.c_str(), 0700);
  const fs::path fallback = shared / ("dorvelinka-" + uid);

  EXPECT_EQ(app::privateFolder(runtime.c_str(), shared).path, runtime);
  // Not usable as the runtime folder: the fallback is made, mode 0700.
  ::chmod(runtime.c_str(), 0755);
  EXPECT_EQ(app::privateFolder(runtime.c_str(), shared).path, fallback);
  EXPECT_EQ(app::privateFolder("relative", shared).path, fallback);
  EXPECT_EQ(app::privateFolder(nullptr, shared).path, fallback);
  EXPECT_EQ(fs::status(fallback).permissions(), fs::perms::owner_all);

  // A fallback someone else could reach or swap is not taken.
  ::chmod(fallback.c_str(), 0711);
  EXPECT_EQ(app::privateFolder(nullptr, shared).problem, fallback.string() + " is open to other users");
  fs::remove(fallback);
  fs::create_symlink(runtime, fallback);
  EXPECT_EQ(app::privateFolder(nullptr, shared).problem, fallback.string() + " is a symbolic link");
  fs::remove(fallback);
  if (root()) {
    fs::create_directory(fallback);
    ::chmod(fallback.c_str(), 0700);
    ASSERT_EQ(::chown(fallback.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(app::privateFolder(nullptr, shared).problem, fallback.string() + " belongs to another user");
  }
}

// --- The channel ------------------------------------------------------------

// A channel on a main loop of the test's own, its requests counted.
struct Listening {
  TempDir tmp;
  fs::path folder = privateFolderOf(tmp.path(), "run", ::geteuid());
  fs::path path = folder / "game.socket";
  GMainContext* context = g_main_context_new();
  int shown = 0;
  std::unique_ptr<app::OneGameChannel> channel;

  Listening() {
    // Only the private folder keeps other users out.
    ::chmod(tmp.path().c_str(), 0755);
    std::string problem;
    channel = app::OneGameChannel::listen(path, [this] { ++shown; }, problem, context);
    EXPECT_TRUE(channel) << problem;
  }
  ~Listening() {
    channel.reset();
    g_main_context_unref(context);
  }
  void turnUntil(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(context, TRUE);
  }
};

TEST(OneGameChannel, AnswersItsOwnUserAndNoOther) {
  Listening game;
  std::string answer = "none yet";
  std::atomic<bool> asked{false};
  std::thread start([&] {
    answer = app::askToShow(game.path, std::chrono::seconds(10));
    asked = true;
    g_main_context_wakeup(game.context);
  });
  game.turnUntil([&] { return asked.load(); });
  start.join();
  EXPECT_EQ(answer, "");
  EXPECT_EQ(game.shown, 1);

  if (!root()) GTEST_SKIP() << "another user needs root to become";
  // Through the private folder another user cannot reach the socket.
  ChildOutcome out = runInChild([&](int reportFd) {
    becomeUser(kAnotherUser, reportFd);
    return app::askToShow(game.path, std::chrono::milliseconds(0));
  });
  ASSERT_TRUE(out.exited && out.code == 0) << out.report;
  EXPECT_NE(out.report.find("Permission denied"), std::string::npos) << out.report;

  // Should the folder and the socket be opened to everyone, the game still
  // heeds no one else: another user's connection is closed unanswered.
  ::chmod(game.folder.c_str(), 0755);
  ::chmod(game.path.c_str(), 0666);
  out = runInChild([&](int reportFd) -> std::string {
    becomeUser(kAnotherUser, reportFd);
    return app::connectWithoutWaiting(game.path) >= 0 ? "" : std::strerror(errno);
  });
  ASSERT_TRUE(out.exited && out.code == 0);
  EXPECT_EQ(out.report, "") << "the connection itself is the kernel's to allow";
  game.turnUntil([&] { return game.channel->refused() == 1; });
  EXPECT_EQ(game.channel->heeded(), 1);
  EXPECT_EQ(game.shown, 1);
}

// A tap waits for no request: requests are taken at a priority below input
// and frame ticks, so a ready tap goes first in every turn of the loop, and
// a turn that takes requests takes a short batch at most.
TEST(OneGameChannel, AFloodNeverComesBeforeATap) {
  Listening game;
  std::atomic<bool> flooding{true};
  std::atomic<long> connected{0};
  std::thread flood([&] {
    while (flooding) {
      const int fd = app::connectWithoutWaiting(game.path);
      if (fd >= 0) {
        ++connected;
        ::close(fd);
      }
    }
  });
  int taps = 0;
  long mostInOneTurn = 0, takenWithATap = 0;
  bool tapsWentFirst = true;
  constexpr long kServed = 10 * app::OneGameChannel::kRequestsPerWake;
  for (int turn = 0; turn < 100'000 && (turn < 300 || game.channel->heeded() < kServed); ++turn) {
    // The pointer's events and the player's frame ticks come at the default
    // priority.
    GSource* tap = g_idle_source_new();
    g_source_set_priority(tap, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        tap, [](gpointer count) { return ++*static_cast<int*>(count), G_SOURCE_REMOVE; }, &taps, nullptr);
    g_source_attach(tap, game.context);
    g_source_unref(tap);
    const long before = game.channel->heeded();
    g_main_context_iteration(game.context, FALSE);
    takenWithATap += game.channel->heeded() - before;
    tapsWentFirst = tapsWentFirst && taps == turn + 1;
    // A turn with nothing but the flood.
    const long between = game.channel->heeded();
    g_main_context_iteration(game.context, FALSE);
    mostInOneTurn = std::max(mostInOneTurn, game.channel->heeded() - between);
  }
  flooding = false;
  flood.join();
  EXPECT_TRUE(tapsWentFirst);
  EXPECT_GE(game.channel->heeded(), kServed) << "the flood was not served";
  EXPECT_EQ(takenWithATap, 0);
  EXPECT_LE(mostInOneTurn, app::OneGameChannel::kRequestsPerWake);
  EXPECT_GE(connected.load(), game.channel->heeded());
  EXPECT_EQ(game.channel->refused(), 0);
}

TEST(OneGameChannel, AFullQueueIsTakenABatchAtATime) {
  Listening game;
  std::vector<int> waiting;
  for (int fd; (fd = app::connectWithoutWaiting(game.path)) >= 0;) waiting.push_back(fd);
  ASSERT_EQ(errno, EAGAIN) << "the kernel's queue is full, not the test's";
  ASSERT_GT(waiting.size(), static_cast<std::size_t>(app::OneGameChannel::kRequestsPerWake));
  g_main_context_iteration(game.context, FALSE);
  EXPECT_EQ(game.channel->heeded(), app::OneGameChannel::kRequestsPerWake);
  EXPECT_EQ(game.shown, 1) << "one batch shows the window once";
  const auto answers = std::count_if(waiting.begin(), waiting.end(), answered);
  EXPECT_EQ(answers, app::OneGameChannel::kRequestsPerWake);
  game.turnUntil([&] { return game.channel->heeded() == static_cast<long>(waiting.size()); });
  for (int fd : waiting) ::close(fd);
}

// --- Two starts --------------------------------------------------------------

// The second start reaches the first through the channel; where the first
// does not listen, it says why instead.
TEST(SingleInstance, TheSecondStartReachesTheFirstOrSaysWhy) {
  TempDir tmp;
  const fs::path run = privateFolderOf(tmp.path(), "run", ::geteuid());
  const ChildOutcome out = runInChild([&](int) -> std::string {
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    std::string report;
    app::SingleInstance first(tmp.path() / "a");
    int shown = 0;
    if (first.showOnRequest([&] { ++shown; }) != "") report += " the first does not listen;";
    std::string answer = "none yet";
    std::atomic<bool> asked{false};
    std::thread second([&] {
      app::SingleInstance start(tmp.path() / "a");
      if (start.first()) report += " the second counted itself first;";
      answer = start.askTheFirstToShowItself();
      asked = true;
      g_main_context_wakeup(nullptr);
    });
    while (!asked) g_main_context_iteration(nullptr, TRUE);
    second.join();
    if (answer != "" || shown != 1) report += " not shown: " + answer + ";";

    app::SingleInstance deaf(tmp.path() / "b");
    const std::string why =
        app::SingleInstance(tmp.path() / "b").askTheFirstToShowItself(std::chrono::milliseconds(100));
    const std::string path = (run / (app::privateNameFor(tmp.path() / "b") + ".socket")).string();
    if (why.find("cannot connect to " + path) == std::string::npos) report += " " + why;
    return report;
  });
  ASSERT_TRUE(out.exited && out.code == 0) << out.stderrText;
  EXPECT_EQ(out.report, "");
}

}  // namespace
}  // namespace faults
