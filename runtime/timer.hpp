#pragma once
// Timers on the event loop of the player running when they are made (see
// services.hpp); one made with no player running, or left after its player
// ended, never ticks. Ticks fall on exact multiples of the delay after
// start, however late a handler runs.
#include "runtime/event_dispatcher.hpp"
#include "runtime/event_loop.hpp"

namespace rt {

class Timer : public EventDispatcher {
 public:
  // repeatCount 0 ticks without end.
  explicit Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;
  std::string className() const override { return "Timer"; }

  double delay() const { return delayMs_; }
  int repeatCount() const { return repeatCount_; }
  int currentCount() const { return count_; }
  bool running() const { return running_; }

  // Does nothing while running; otherwise the first tick comes one delay later.
  void start();
  void stop();
  // Stops and sets the count back to 0.
  void reset();

  static std::size_t runningCount();

 private:
  void scheduleAt(Micros due);
  void tick();

  double delayMs_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  Micros nextDue_ = 0;
  EventLoop::TaskId task_ = 0;
};

}  // namespace rt
