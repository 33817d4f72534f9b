// The store under SIGKILL: a child flushes a rising counter in a loop and
// tells the parent each counter once flush has returned; the parent kills
// it at random moments. After every kill the file must parse and hold at
// least the last counter reported, and the next run must find nothing else
// in the directory (no temporary file to trip on).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/game_constants.hpp"
#include "runtime/file_store_backend.hpp"
#include "runtime/shared_object.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using game::kStoreName;
constexpr int kKills = 200;

// The child: opens the store as a run of the program would, then flushes
// counter after counter, each one reported after its flush returned.
[[noreturn]] void flushForever(const fs::path& dir, int reportFd) {
  rt::SharedObjectStore store(dir);
  auto so = store.getLocal(kStoreName);
  auto& data = *so->data();
  std::int64_t counter = data.get("Score").isInteger() ? data.get("Score").asInteger() : 0;
  // Ready: the store is open. The parent times most kills from here, so
  // that they land among the flushes however slowly this child started.
  if (::write(reportFd, &counter, sizeof counter) != sizeof counter) std::_Exit(2);
  for (;;) {
    ++counter;
    data.set("Score", counter);
    data.set("Faza", counter);
    data.set("maxScore", counter);
    if (so->flush(0) == rt::FlushStatus::Flushed) {
      if (::write(reportFd, &counter, sizeof counter) != sizeof counter) std::_Exit(2);
    }
  }
}

// Counters the child reported before it died; the last one, or 0.
std::int64_t lastReported(int fd, std::int64_t previous) {
  std::int64_t last = previous, counter = 0;
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
  // Each report is one write of 8 bytes, so none is torn.
  for (std::size_t at = 0; at + sizeof counter <= pending.size(); at += sizeof counter) {
    std::memcpy(&counter, pending.data() + at, sizeof counter);
    last = counter;
  }
  return last;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

bool holdsTemporary(const fs::path& dir) {
  for (const auto& name : entries(dir))
    if (name.find(".tmp-") != std::string::npos) return true;
  return false;
}

TEST(CrashDuringSave, EveryKillLeavesTheLastReportedCounterOrANewerOne) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";  // created by the first flush
  const fs::path file = rt::FileStoreBackend(dir).fileOf(kStoreName);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Most kills land among the flushes; one in ten comes before the store
  // is even open.
  std::uniform_int_distribution<int> delayUs(0, 4000);
  std::bernoulli_distribution early(0.1);
  // And one in four waits for a whole flush first, so that however slow the
  // machine (a sanitizer build under load), some flushes do complete.
  std::bernoulli_distribution afterAFlush(0.25);

  std::int64_t reported = 0, stored = 0;
  int killsWithATemporaryLeft = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      flushForever(dir, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::int64_t ready = 0;
    if (early(random)) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random) / 8));
    } else {
      ASSERT_EQ(::read(pipeFds[0], &ready, sizeof ready), ssize_t(sizeof ready)) << "the child did not start";
      ASSERT_EQ(ready, stored) << "the child did not start from the stored counter";
      std::int64_t flushed = 0;
      if (afterAFlush(random) && ::read(pipeFds[0], &flushed, sizeof flushed) == ssize_t(sizeof flushed))
        reported = flushed;
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    reported = lastReported(pipeFds[0], reported);
    ::close(pipeFds[0]);

    // The device as the next run finds it.
    if (!fs::exists(file)) {
      ASSERT_EQ(reported, 0) << "a flushed counter was lost with its file";
      continue;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << "torn file: " << text.str();
    ASSERT_TRUE(parsed["Score"].is_number_integer()) << text.str();
    stored = parsed["Score"].get<std::int64_t>();
    ASSERT_GE(stored, reported);
    // A flush writes all keys or none.
    ASSERT_EQ(parsed["Faza"], parsed["Score"]);
    ASSERT_EQ(parsed["maxScore"], parsed["Score"]);

    if (holdsTemporary(dir)) ++killsWithATemporaryLeft;
    rt::SharedObjectStore nextRun(dir);
    ASSERT_EQ(nextRun.getLocal(kStoreName)->data()->get("Score").asInteger(), stored);
    ASSERT_EQ(entries(dir), std::vector<std::string>{file.filename().string()});
  }
  EXPECT_GT(reported, 0) << "no flush ever completed";
  // Kills inside a flush leave its temporary file behind, for the next run
  // to remove; if none did, the kills missed the moments that matter.
  EXPECT_GT(killsWithATemporaryLeft, 0);
  RecordProperty("last_counter", std::to_string(reported));
  RecordProperty("kills_with_a_temporary_left", killsWithATemporaryLeft);
}

}  // namespace
