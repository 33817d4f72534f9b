// Work off the main loop: jobs run on their own thread, in the order they
// were posted, and what each leaves for the main loop runs there, on a
// later turn. Ending waits for the job in progress and drops what the main
// loop had not run yet, so nothing outlives the owner.
#include "app/background_work.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns the default main context until `done`, or gives up after a while.
void turnUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 10'000'000;
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, FALSE), g_usleep(100);
}

TEST(BackgroundWork, JobsRunOffTheMainThreadInOrderAndTheirStepsOnIt) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> steps;
  std::atomic<bool> jobOnMain{false};
  {
    app::BackgroundWork work;
    for (const char* name : {"first", "second", "third"})
      work.post([&, name] {
        if (std::this_thread::get_id() == mainThread) jobOnMain = true;
        return [&, name] {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          steps.push_back(name);
        };
      });
    work.post([] { return app::BackgroundWork::MainLoopStep(); });  // nothing left for the main loop
    turnUntil([&] { return steps.size() == 3; });
  }
  EXPECT_FALSE(jobOnMain);
  EXPECT_EQ(steps, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(BackgroundWork, ALaterStepRunsOnALaterTurn) {
  app::BackgroundWork work;
  int ran = 0;
  work.later([&] {
    ++ran;
    work.later([&] { ++ran; });
  });
  EXPECT_EQ(ran, 0);
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(ran, 1);
  turnUntil([&] { return ran == 2; });
  EXPECT_EQ(ran, 2);
}

TEST(BackgroundWork, StepsInTurnsRunInOrderOnePerTurn) {
  app::BackgroundWork work;
  std::vector<int> ran;
  work.inTurns({[&] { ran.push_back(1); }, [&] { ran.push_back(2); }, [&] { ran.push_back(3); }});
  for (std::size_t turn = 1; turn <= 3; ++turn) {
    g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(ran.size(), turn);
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(BackgroundWork, EndingWaitsForTheJobAndDropsWhatTheMainLoopHadNotRun) {
  auto ran = std::make_shared<std::atomic<int>>(0);
  std::atomic<bool> jobStarted{false}, jobEnded{false};
  {
    app::BackgroundWork work;
    work.post([&, ran] {
      jobStarted = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      jobEnded = true;
      return [ran] { ++*ran; };
    });
    work.post([ran] { return [ran] { ++*ran; }; });
    while (!jobStarted) std::this_thread::yield();
  }
  EXPECT_TRUE(jobEnded);
  // Whatever was handed over is gone with its owner.
  for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(*ran, 0);
  EXPECT_EQ(ran.use_count(), 1);
}

}  // namespace
