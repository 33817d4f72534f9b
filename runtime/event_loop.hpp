#pragma once
// The one event loop. Everything the program does (frame ticks, timer
// ticks, input, web view events) is a task with a due time; tasks run one
// at a time, to completion, in order of due time and, for equal times, in
// the order they were scheduled.
//
// Loop time is the clock's time minus the time lost to stalls. When the
// loop finds its earliest task overdue by more than `maxLag` (the process
// was stopped, the machine slept), it takes the excess as lost: loop time
// jumps back to that task's due time, so nothing is replayed in a burst and
// every task keeps its place relative to the others.
//
// A lazy task (the frame tick of a movie at rest) is one a real loop need
// not wake for while it would change nothing: the loop sleeps past it
// until another task is due, then runs it late, in its place, before that
// task. Its lateness is never taken for a stall while it is not wanted.
//
// An error that escapes a task is caught here, reported in one line on
// stderr, and the loop goes on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/clock.hpp"

namespace rt {

// Runs a handler (a task, a listener called from outside the loop). An error
// escaping it stops here, as the platform reports an uncaught error and
// keeps running: one line on stderr, and nothing unwinds into the C frames
// (GLib's main loop, WebKit's signals) that called us. False: it did not
// run to its end.
bool runHandler(const std::function<void()>& handler);

class EventLoop {
 public:
  using TaskId = std::uint64_t;
  using Task = std::function<void()>;

  explicit EventLoop(Clock& clock, Micros maxLag = 250'000) : clock_(clock), maxLag_(maxLag) {}
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  // True while the loop exists; objects that may outlive it hold this.
  std::shared_ptr<const bool> aliveFlag() const { return alive_; }

  Micros now() const { return clock_.now() - lost_; }
  TaskId schedule(Micros due, Task task);
  TaskId post(Task task) { return schedule(now(), std::move(task)); }
  // `wanted` says whether running the task now would change anything.
  TaskId scheduleLazy(Micros due, Task task, std::function<bool()> wanted);
  void cancel(TaskId id);
  bool pending(TaskId id) const;

  // The earliest due time in loop time, if anything is scheduled.
  std::optional<Micros> nextDue() const;
  // The earliest due time in clock time that a real loop must wake for:
  // lazy tasks that are not wanted are looked past.
  std::optional<Micros> nextWakeOnClock() const;

  // Runs every task due by now (real clock), oldest first.
  void runDue();
  // Virtual clock only: moves the clock forward to `t`, running each task
  // at its due time.
  void advanceTo(VirtualClock& clock, Micros t);
  void advanceBy(VirtualClock& clock, Micros d) { advanceTo(clock, now() + d); }

  Micros lostTime() const { return lost_; }

 private:
  bool runOne(Micros limit);
  bool wanted(TaskId id) const;

  Clock& clock_;
  Micros maxLag_;
  Micros lost_ = 0;
  TaskId nextId_ = 1;
  // (due, id) -> task; the id breaks ties in scheduling order.
  std::map<std::pair<Micros, TaskId>, Task> tasks_;
  std::map<TaskId, Micros> dueOf_;
  std::map<TaskId, std::function<bool()>> lazy_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
