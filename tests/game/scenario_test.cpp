// Whole sessions played as a player would, each pinned by a readable file
// in scenarios/: the commands ("> ...") and, under each, what the player
// observed meanwhile (see player_trace.hpp). The test replays the commands
// and compares the whole file. Set DORV_UPDATE_SCENARIOS=1 to rewrite the
// files from what the program does now (then read the diff!).
//
// Commands:
//   store {json}   what an earlier run left in the store (before start)
//   seed N         seeds the random source
//   start          starts the program (again: a restart on the same store)
//   wait MS        lets MS milliseconds of virtual time pass
//   tap NAME       taps the centre of an animal or a button
//   repeat [N]     taps back the next N (default: all remaining) animals of
//                  the latest showing, 400 ms apart
//   wrong          taps an animal other than the next one expected
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/random_source.hpp"
#include "tests/game/player_trace.hpp"

namespace game_test {
namespace {

const std::filesystem::path kScenarioDir = std::filesystem::path(DORV_SOURCE_DIR) / "tests/game/scenarios";

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    out.push_back(line);
  }
  return out;
}

class ScenarioRun {
 public:
  // Replays the commands of `script`; returns the file as it should read.
  std::vector<std::string> replay(const std::vector<std::string>& script) {
    std::vector<std::string> out;
    for (const std::string& line : script) {
      if (line.rfind("> ", 0) != 0) {
        // Comments and blank lines stay; everything else was output.
        if (line.empty() || line[0] == '#') out.push_back(line);
        continue;
      }
      out.push_back(line);
      const std::size_t starts = starts_;
      std::size_t before = trace_ ? trace_->lines.size() : 0;
      run(line.substr(2));
      if (starts_ != starts) before = 0;  // a (re)start begins a new trace
      if (trace_) out.insert(out.end(), trace_->lines.begin() + long(before), trace_->lines.end());
    }
    return out;
  }

 private:
  void run(const std::string& command) {
    std::istringstream in(command);
    std::string verb;
    in >> verb;
    if (verb == "store") {
      std::string json;
      std::getline(in, json);
      writeStore(*device_, nlohmann::json::parse(json));
    } else if (verb == "seed") {
      std::uint64_t seed = 0;
      in >> seed;
      random_->seed(seed);
    } else if (verb == "start") {
      ++starts_;
      trace_.reset();
      // The new run starts before the old one ends, as players may.
      session_ = std::make_unique<ProgramSession>(device_, random_);
      trace_ = std::make_unique<PlayerTrace>(*session_, *device_);
    } else if (verb == "wait") {
      double ms = 0;
      in >> ms;
      trace_->wait(ms);
    } else if (verb == "tap") {
      std::string name;
      in >> name;
      trace_->tap(name);
    } else if (verb == "repeat") {
      syncCursor();
      std::size_t n = trace_->showing.size() - cursor_;
      if (std::string count; in >> count) n = std::stoul(count);
      for (std::size_t k = 0; k < n; ++k) {
        if (k > 0) trace_->wait(400);
        ASSERT_LT(cursor_, trace_->showing.size()) << "nothing left to repeat";
        trace_->tap(kAnimals[trace_->showing[cursor_++]]);
      }
    } else if (verb == "wrong") {
      syncCursor();
      ASSERT_LT(cursor_, trace_->showing.size()) << "no showing to get wrong";
      trace_->tap(kAnimals[(trace_->showing[cursor_] + 1) % 4]);
      cursor_ = trace_->showing.size();
    } else {
      ADD_FAILURE() << "unknown command: " << command;
    }
  }

  // A new showing starts the repeating afresh.
  void syncCursor() {
    if (trace_->showings != showingSeen_) {
      showingSeen_ = trace_->showings;
      cursor_ = 0;
    }
  }

  std::shared_ptr<rt::MemoryStoreBackend> device_ = std::make_shared<rt::MemoryStoreBackend>();
  // One random source for the whole run, as the device is one store.
  std::shared_ptr<rt::RandomSource> random_ = std::make_shared<rt::RandomSource>();
  std::unique_ptr<ProgramSession> session_;
  std::unique_ptr<PlayerTrace> trace_;
  std::size_t starts_ = 0;
  std::size_t showingSeen_ = 0;
  std::size_t cursor_ = 0;
};

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, PlaysAsWritten) {
  const std::filesystem::path file = kScenarioDir / (GetParam() + ".txt");
  const std::vector<std::string> expected = readLines(file);
  ASSERT_FALSE(expected.empty()) << "cannot read " << file;
  const std::vector<std::string> actual = ScenarioRun().replay(expected);
  if (const char* update = std::getenv("DORV_UPDATE_SCENARIOS"); update && std::string(update) == "1") {
    std::ofstream(file) << join(actual);
    return;
  }
  EXPECT_EQ(join(expected), join(actual)) << "scenario " << file;
}

std::vector<std::string> scenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kScenarioDir))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Game, Scenario, ::testing::ValuesIn(scenarioNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game_test
