#include "runtime/timer.hpp"

#include <atomic>
#include <cmath>

#include "runtime/services.hpp"

namespace rt {
namespace {
std::atomic<std::size_t> runningTimers{0};
}

std::size_t Timer::runningCount() { return runningTimers.load(); }

Timer::Timer(double delayMs, int repeatCount) : delayMs_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::scheduleAt(Micros due) {
  nextDue_ = due;
  // A running timer keeps itself alive, as it does in the language: nobody
  // need hold it for its ticks to come.
  auto self = std::static_pointer_cast<Timer>(weak_from_this().lock());
  auto services = this->services();
  if (!self || !services) return;  // not owned by a shared_ptr, or no loop left: no ticks
  task_ = services->loop().schedule(due, [self] { self->tick(); });
}

void Timer::start() {
  auto services = this->services();
  if (running_ || !services) return;
  running_ = true;
  ++runningTimers;
  scheduleAt(services->loop().now() + Micros(std::llround(delayMs_ * 1000)));
}

void Timer::stop() {
  if (!running_) return;
  running_ = false;
  --runningTimers;
  if (auto services = this->services()) services->loop().cancel(task_);
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::tick() {
  auto keep = weak_from_this().lock();
  ++count_;
  bool complete = repeatCount_ > 0 && count_ >= repeatCount_;
  if (complete) stop();
  else scheduleAt(nextDue_ + Micros(std::llround(delayMs_ * 1000)));
  TimerEvent e(TimerEvent::TIMER);
  dispatchEvent(e);
  if (complete) {
    TimerEvent done(TimerEvent::TIMER_COMPLETE);
    dispatchEvent(done);
  }
}

}  // namespace rt
