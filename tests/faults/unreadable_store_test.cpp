// Store files the game cannot take in, through the whole program: one it
// may not read, one too large to read (a sparse gigabyte, a link to an
// endless /proc file). Each is kept whole beside the store, or, where it
// cannot be moved, left alone for the run; the menu comes, the game plays
// a won and a lost level, and one line on stderr says what happened.
//
// Permissions do not stop root, so every case runs in a child that has
// become the unprivileged user "nobody" (as CI runs the tests as root).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "program/program_classes.hpp"
#include "program/program_player.hpp"
#include "tests/faults/child_process.hpp"
#include "tests/faults/game_play.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace faults {
namespace {

const std::string kSavedGame = R"({"maxScore":42,"Score":5,"Faza":4})";

struct Unreadable {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> make;
  const char* asideSuffix;  // nullptr: the file stays where it is, untouched
  std::function<std::string(const fs::path& kept)> keptWhole;  // "" when it is
};

void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

std::string sameBytes(const fs::path& kept, const std::string& bytes) {
  ::chmod(kept.c_str(), 0600);
  return fileBytes(kept) == bytes ? "" : "the file's bytes changed";
}

class UnreadableStore : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableStore, IsKeptWholeAndTheGamePlaysOn) {
  const Unreadable& c = GetParam();
  // What the child needs from the source tree, loaded while it can be read.
  programMovie();
  programClasses();
  TempDir tmp;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(tmp.path().c_str(), kNobody, kNobody), 0);
  }

  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    becomeUser(kNobody, reportFd);
    const fs::path dir = tmp.path() / "dorvelinka";
    fs::create_directory(dir);
    const fs::path file = storeFile(dir);
    c.make(dir, file);
    {
      ProgramSession s(dir);
      s.toMenu();
      if (s.rootFrame() != 3) return "no menu";
      EXPECT_EQ(s.bestText(), "Нет") << "nothing could be read: a first run";
      winALevelThenLoseOne(s);
      std::fputs(s.p().diagnostics->text().c_str(), stderr);  // for the parent to read
    }
    std::string kept;
    for (const auto& name : entries(dir))
      if (c.asideSuffix && name.starts_with(file.filename().string() + "." + c.asideSuffix + "-")) kept = name;
    std::string report;
    if (c.asideSuffix) {
      if (kept.empty()) return "not moved aside";
      report = c.keptWhole(dir / kept);
      const json saved = readStore(dir);
      if (saved != json{{"maxScore", 3}, {"Score", 0}, {"Faza", 3}}) report += " saved " + saved.dump();
    } else {
      report = c.keptWhole(file);
    }
    ::chmod(dir.c_str(), 0700);  // so the parent can clean up
    if (::testing::Test::HasFailure()) report += " a check failed in the child (see above)";
    return report;
  });
  EXPECT_CHILD_PASSED(out);
  EXPECT_EQ(lineCount(out.stderrText), 1u) << out.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnreadableStore,
    ::testing::Values(
        Unreadable{"PermissionDenied",
                   [](const fs::path&, const fs::path& file) {
                     writeBytes(file, kSavedGame);
                     ::chmod(file.c_str(), 0);
                   },
                   "unreadable", [](const fs::path& kept) { return sameBytes(kept, kSavedGame); }},
        // The folder may not change: the file cannot be moved, and nothing
        // is written over it.
        Unreadable{"PermissionDeniedInAFixedFolder",
                   [](const fs::path& dir, const fs::path& file) {
                     writeBytes(file, kSavedGame);
                     ::chmod(file.c_str(), 0);
                     ::chmod(dir.c_str(), 0500);
                   },
                   nullptr, [](const fs::path& kept) { return sameBytes(kept, kSavedGame); }},
        Unreadable{"SparseGigabyte",
                   [](const fs::path&, const fs::path& file) {
                     writeBytes(file, kSavedGame);
                     fs::resize_file(file, std::uintmax_t{1} << 30);
                   },
                   "corrupt",
                   [](const fs::path& kept) {
                     return fs::file_size(kept) == (std::uintmax_t{1} << 30) ? "" : "the file's size changed";
                   }},
        Unreadable{"LinkToAnEndlessProcFile",
                   [](const fs::path&, const fs::path& file) { fs::create_symlink("/proc/self/pagemap", file); },
                   "corrupt",
                   [](const fs::path& kept) {
                     return fs::read_symlink(kept) == "/proc/self/pagemap" ? "" : "the link changed";
                   }}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
