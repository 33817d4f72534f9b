#include <benchmark/benchmark.h>
#include <glib.h>
#include <cstdlib>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/one_game_channel.hpp"

namespace {

// The longest a tap can wait behind a flood of requests to show the
// window: one wake-up of the channel that takes a full batch, with the
// kernel's queue full (under a flood, every wake-up finds it so).
void BM_OneGameChannelWakeWithAFullQueue(benchmark::State& state) {
  char folder[] = "/tmp/dorv-bench-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(folder) + "/game.socket";
  GMainContext* context = g_main_context_new();
  std::string problem;
  auto channel = app::OneGameChannel::listen(path, [] {}, problem, context);
  if (!channel) {
    state.SkipWithError(problem.c_str());
    return;
  }
  std::vector<int> waiting;
  for (auto _ : state) {
    for (int fd; (fd = app::connectWithoutWaiting(path)) >= 0;) waiting.push_back(fd);
    const long before = channel->heeded();
    const auto start = std::chrono::steady_clock::now();
    g_main_context_iteration(context, FALSE);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["taken"] = static_cast<double>(channel->heeded() - before);
    // What the batch left waits for the next round.
    for (int fd : waiting) ::close(fd);
    waiting.clear();
  }
  channel.reset();
  g_main_context_unref(context);
  ::rmdir(folder);
}
BENCHMARK(BM_OneGameChannelWakeWithAFullQueue)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
