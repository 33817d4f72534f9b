/*
 * Runs queued jobs one at a time on a single worker thread and passes the step each gives back to
 * GLib's main loop as an idle source. The owner, the worker and the pending sources share one
 * State, whose mutex guards the jobs, the steps and the ending flag. Destruction raises the flag,
 * joins the worker, then removes the sources still pending.
 */
#include "app/background_work.hpp"

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace app {

struct BackgroundWork::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool ending = false;
  // Main-loop steps handed over and not yet run, by their idle source.
  std::deque<std::pair<guint, MainLoopStep>> steps;
  std::thread thread;
};

namespace {
using State = BackgroundWork::State;

struct StepCall {
  std::shared_ptr<State> state;
  guint id = 0;
};

gboolean runStep(gpointer data) {
  auto* call = static_cast<StepCall*>(data);
  BackgroundWork::MainLoopStep step;
  {
    std::lock_guard lock(call->state->mutex);
    auto& steps = call->state->steps;
    for (auto it = steps.begin(); it != steps.end(); ++it)
      if (it->first == call->id) {
        step = std::move(it->second);
        steps.erase(it);
        break;
      }
  }
  // Called with the lock released: a step may itself call later(), as those of inTurns do, and
  // that takes the same non-recursive mutex.
  if (step) step();
  return G_SOURCE_REMOVE;
}

void handOver(const std::shared_ptr<State>& state, BackgroundWork::MainLoopStep step) {
  if (!step) return;
  auto* call = new StepCall{state};
  std::lock_guard lock(state->mutex);
  if (state->ending) {
    delete call;
    return;
  }
  // The id is known only once the source is attached; runStep looks it up
  // under the same lock, so it cannot run before it is set.
  call->id = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, runStep, call, [](gpointer d) { delete static_cast<StepCall*>(d); });
  state->steps.emplace_back(call->id, std::move(step));
}

void work(std::shared_ptr<State> state) {
  for (;;) {
    BackgroundWork::Job job;
    {
      std::unique_lock lock(state->mutex);
      state->wake.wait(lock, [&] { return state->ending || !state->jobs.empty(); });
      // Ending is tested before the queue is read, so jobs not yet begun are dropped, not drained.
      if (state->ending) return;
      job = std::move(state->jobs.front());
      state->jobs.pop_front();
    }
    handOver(state, job());
  }
}
}  // namespace

BackgroundWork::BackgroundWork() : state_(std::make_shared<State>()) {}

BackgroundWork::~BackgroundWork() {
  {
    std::lock_guard lock(state_->mutex);
    state_->ending = true;
  }
  state_->wake.notify_all();
  // Joined before the steps are collected: a job finishing now still reaches handOver, which sees
  // the flag and discards its step.
  if (state_->thread.joinable()) state_->thread.join();
  std::deque<std::pair<guint, MainLoopStep>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    dropped.swap(state_->steps);
  }
  for (auto& [id, step] : dropped) g_source_remove(id);
}

void BackgroundWork::post(Job job) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
  }
  // The thread starts with the first job, so later() alone never makes one.
  if (!state_->thread.joinable()) state_->thread = std::thread(work, state_);
  state_->wake.notify_one();
}

void BackgroundWork::later(MainLoopStep step) { handOver(state_, std::move(step)); }

void BackgroundWork::inTurns(std::vector<MainLoopStep> steps) {
  if (steps.empty()) return;
  auto rest = std::make_shared<std::vector<MainLoopStep>>(std::move(steps));
  // Whatever is left is dropped with this, like any later step.
  later([this, rest] {
    MainLoopStep first = std::move(rest->front());
    // With steps A, B and C, this turn takes A and queues B and C anew; the empty list left after
    // C ends the chain.
    rest->erase(rest->begin());
    if (first) first();
    inTurns(std::move(*rest));
  });
}

}  // namespace app
