#include "runtime/event_loop.hpp"

#include <exception>
#include <string>

#include "runtime/diagnostics.hpp"

namespace rt {

EventLoop::TaskId EventLoop::schedule(Micros due, Task task) {
  TaskId id = nextId_++;
  tasks_.emplace(std::make_pair(due, id), std::move(task));
  dueOf_[id] = due;
  return id;
}

EventLoop::TaskId EventLoop::scheduleLazy(Micros due, Task task, std::function<bool()> wanted) {
  TaskId id = schedule(due, std::move(task));
  lazy_[id] = std::move(wanted);
  return id;
}

bool EventLoop::wanted(TaskId id) const {
  auto it = lazy_.find(id);
  return it == lazy_.end() || !it->second || it->second();
}

void EventLoop::cancel(TaskId id) {
  auto it = dueOf_.find(id);
  if (it == dueOf_.end()) return;
  // Destroy the task only once the maps are consistent: dropping it may
  // release an object whose destructor cancels something else.
  auto node = tasks_.extract({it->second, id});
  dueOf_.erase(it);
  lazy_.erase(id);
}

EventLoop::~EventLoop() {
  *alive_ = false;
  auto tasks = std::move(tasks_);
  tasks_.clear();
  dueOf_.clear();
  lazy_.clear();
}

bool EventLoop::pending(TaskId id) const { return dueOf_.count(id) != 0; }

std::optional<Micros> EventLoop::nextDue() const {
  if (tasks_.empty()) return std::nullopt;
  return tasks_.begin()->first.first;
}

std::optional<Micros> EventLoop::nextWakeOnClock() const {
  for (const auto& [key, task] : tasks_)
    if (wanted(key.second)) return key.first + lost_;
  return std::nullopt;
}

bool EventLoop::runOne(Micros limit) {
  if (tasks_.empty()) return false;
  auto it = tasks_.begin();
  if (it->first.first > limit) return false;
  TaskId id = it->first.second;
  Task task = std::move(it->second);
  tasks_.erase(it);
  dueOf_.erase(id);
  lazy_.erase(id);
  // An error escaping the task stops here; the loop goes on with the next.
  runHandler(task);
  return true;
}

namespace {
void reportUncaught(std::string_view what) {
  diagnostics().say("runtime: uncaught error in a handler: " + std::string(what));
}
}  // namespace

bool runHandler(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    reportUncaught(e.what());
  } catch (...) {
    reportUncaught("an error that is not a std::exception");
  }
  return false;
}

void EventLoop::runDue() {
  for (;;) {
    auto due = nextDue();
    if (!due) return;
    Micros t = now();
    if (*due > t) return;
    // A stall: do not replay it. A lazy task the loop slept past is no stall.
    if (t - *due > maxLag_ && wanted(tasks_.begin()->first.second)) lost_ += t - *due;
    if (!runOne(now())) return;
  }
}

void EventLoop::advanceTo(VirtualClock& clock, Micros t) {
  for (;;) {
    auto due = nextDue();
    if (!due || *due > t) break;
    if (*due > now()) clock.set(*due + lost_);
    runOne(*due);
  }
  if (t > now()) clock.set(t + lost_);
}

}  // namespace rt
