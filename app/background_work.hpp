#pragma once
// Work that would hold up the main loop (loading a module with the hundred
// libraries it brings, opening a sound card) done on a thread of its own.
// Each job runs there in turn and gives back what is left for the main
// loop, which runs it when it has nothing better to do: input, frame ticks
// and redraws go first.
//
// Ending waits for the job in progress, so nothing runs on that thread once
// its owner is gone; what the main loop had not run yet is dropped.
#include <functional>
#include <memory>
#include <vector>

namespace app {

class BackgroundWork {
 public:
  using MainLoopStep = std::function<void()>;
  using Job = std::function<MainLoopStep()>;

  BackgroundWork();
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Queues `job` behind the ones before. A null step means nothing is left
  // for the main loop.
  void post(Job job);
  // Runs `step` on the main loop on a later turn, after input and redraws
  // (an idle step), unless this is gone by then.
  void later(MainLoopStep step);
  // Runs `steps` one after the other, each on a later turn of its own.
  void inTurns(std::vector<MainLoopStep> steps);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace app
