// Saves that cannot reach the disk: the data directory is a file, the file
// system is read-only or full, or the file may not grow (RLIMIT_FSIZE) so
// the write fails half-way. Each time: one line on stderr for the whole
// game, the previous file as it was, no temporary left, and the game plays
// on with its values in memory.
//
// The tests run as root, whom permissions do not stop, so read-only and
// full file systems are real tmpfs mounts in a child's private mount
// namespace; where the sandbox allows no mounts those cases are skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/faults/child_process.hpp"
#include "tests/faults/game_play.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace faults {
namespace {

const std::string kPreviousSave = "{\n  \"Faza\": 4,\n  \"Score\": 2,\n  \"maxScore\": 7\n}\n";

fs::path storeFileIn(const fs::path& dir) { return storeFile(dir); }
std::string storeFileName() { return storeFile("").filename().string(); }

// A game from start-up through a won and a lost level, in a child; "" when
// every check passed (the checks report themselves on stdout). What the
// program said goes to the child's stderr, for the parent to read.
std::string playWholeGame(const fs::path& storeDir) {
  {
    ProgramSession s(storeDir);
    s.toMenu();
    winALevelThenLoseOne(s);
    std::fputs(s.p().diagnostics->text().c_str(), stderr);
  }
  return ::testing::Test::HasFailure() ? "a check failed in the child (see above)" : "";
}

void expectOneSaveComplaint(const std::string& err, const char* cause) {
  EXPECT_EQ(lineCount(err), 1u) << err;
  EXPECT_NE(err.find("SharedObject \"" + std::string(game::kStoreName) + "\": not saved"), std::string::npos) << err;
  EXPECT_NE(err.find(cause), std::string::npos) << err;
}

// A tmpfs at `at`, seen by this child only.
void mountPrivateTmpfs(const fs::path& at, const std::string& options, int reportFd) {
  if (::unshare(CLONE_NEWNS) != 0)
    skipChild(reportFd, std::string("no private mount namespace here: ") + std::strerror(errno));
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    skipChild(reportFd, std::string("cannot make mounts private: ") + std::strerror(errno));
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
    skipChild(reportFd, std::string("cannot mount a tmpfs: ") + std::strerror(errno));
}

void expectChildPassed(const ChildOutcome& out) {
  EXPECT_CHILD_PASSED(out);
}

TEST(SaveFailures, DataDirectoryIsAFile) {
  TempDir tmp;
  const fs::path inTheWay = tmp.path() / "dorvelinka";
  writeBytes(inTheWay, kPreviousSave);
  std::shared_ptr<rt::RecordedDiagnostics> said;
  {
    ProgramSession s(inTheWay);
    said = s.p().diagnostics;
    s.toMenu();
    EXPECT_EQ(s.bestText(), "Нет") << "nothing could be read: a first run";
    winALevelThenLoseOne(s);
    EXPECT_TRUE(rt::looseEquals(s.root().gamevars->data()->get("maxScore"), 3));
  }
  expectOneSaveComplaint(said->text(), "a file of that name is in the way");
  EXPECT_EQ(fileBytes(inTheWay), kPreviousSave);
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"dorvelinka"});
}

TEST(SaveFailures, ReadOnlyFileSystem) {
  TempDir tmp;
  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    mountPrivateTmpfs(tmp.path(), "size=1m,mode=0700", reportFd);
    writeBytes(storeFileIn(tmp.path()), kPreviousSave);
    if (::mount(nullptr, tmp.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      skipChild(reportFd, std::string("cannot make the tmpfs read-only: ") + std::strerror(errno));
    std::string report = playWholeGame(tmp.path());
    if (fileBytes(storeFileIn(tmp.path())) != kPreviousSave) report += "; the previous save changed";
    if (entries(tmp.path()) != std::vector<std::string>{storeFileName()}) report += "; stray files";
    return report;
  });
  expectChildPassed(out);
  if (IsSkipped()) return;
  expectOneSaveComplaint(out.stderrText, "Read-only file system");
}

TEST(SaveFailures, FullFileSystem) {
  TempDir tmp;
  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    mountPrivateTmpfs(tmp.path(), "size=64k,mode=0700", reportFd);
    writeBytes(storeFileIn(tmp.path()), kPreviousSave);
    {
      // Fill every last block.
      std::ofstream filler(tmp.path() / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
    }
    std::string report = playWholeGame(tmp.path());
    if (fileBytes(storeFileIn(tmp.path())) != kPreviousSave) report += "; the previous save changed";
    if (entries(tmp.path()) != std::vector<std::string>{"filler", storeFileName()}) report += "; stray files";
    return report;
  });
  expectChildPassed(out);
  if (IsSkipped()) return;
  expectOneSaveComplaint(out.stderrText, "No space left on device");
}

// The file may grow to 16 bytes only, so the new save's first write goes
// part way and the next one fails. SIGXFSZ would kill the program; the
// test ignores it so the failure comes back as EFBIG.
TEST(SaveFailures, WriteFailsHalfWay) {
  TempDir tmp;
  writeBytes(storeFileIn(tmp.path()), kPreviousSave);
  const ChildOutcome out = runInChild([&](int) -> std::string {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return playWholeGame(tmp.path());
  });
  expectChildPassed(out);
  expectOneSaveComplaint(out.stderrText, "File too large");
  EXPECT_EQ(fileBytes(storeFileIn(tmp.path())), kPreviousSave);
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{storeFileName()});
}

// A folder that may be written but not read cannot be opened to sync the
// rename: the new save is in place all the same, and one line says that a
// power cut may still bring the old one back.
TEST(SaveFailures, FolderThatCannotBeSyncedStillTakesTheNewSave) {
  TempDir tmp;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(tmp.path().c_str(), kNobody, kNobody), 0);
  }
  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    becomeUser(kNobody, reportFd);
    writeBytes(storeFileIn(tmp.path()), kPreviousSave);
    ::chmod(tmp.path().c_str(), 0300);
    std::string report = playWholeGame(tmp.path());
    ::chmod(tmp.path().c_str(), 0700);
    if (fileBytes(storeFileIn(tmp.path())) == kPreviousSave) report += "; the save was not replaced";
    return report;
  });
  expectChildPassed(out);
  if (IsSkipped()) return;
  EXPECT_EQ(lineCount(out.stderrText), 1u) << out.stderrText;
  EXPECT_NE(out.stderrText.find("saved, but cannot open directory"), std::string::npos) << out.stderrText;
  EXPECT_NE(out.stderrText.find("may not survive a power cut"), std::string::npos) << out.stderrText;
}

}  // namespace
}  // namespace faults
