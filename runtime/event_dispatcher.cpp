/*
 * Keeps a priority-ordered listener list per dispatcher and calls the matching ones when an event
 * is dispatched. Dispatch sets the target and phase, runs a snapshot of the list, clears the phase
 * and returns false if the default was prevented. A process-wide atomic count follows every list,
 * so code that changes a list must adjust it too.
 */
#include "runtime/event_dispatcher.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "runtime/services.hpp"

namespace rt {
namespace {
std::atomic<std::size_t> liveListeners{0};
}  // namespace

EventDispatcher::EventDispatcher() {
  if (Services* running = Services::running()) {
    services_ = running->weak_from_this();
    running->dispatchers_.insert(this);
  }
}

void EventDispatcher::removeAllListeners() {
  auto dropped = std::move(listeners_);  // destroyed after the list is empty
  listeners_.clear();
  liveListeners -= dropped.size();
}

std::size_t EventDispatcher::liveListenerCount() { return liveListeners.load(); }

EventDispatcher::~EventDispatcher() {
  liveListeners -= listeners_.size();
  // The lock fails once the services' last owner has let go, so their set is not touched then.
  if (auto services = services_.lock()) services->dispatchers_.erase(this);
}

void EventDispatcher::add(Listener l) {
  // Priority is not compared: adding the same registration with another priority keeps the old
  // one.
  for (auto& existing : listeners_)
    if (existing->type == l.type && existing->capture == l.capture && existing->key == l.key) return;
  l.order = nextOrder_++;
  auto p = std::make_shared<Listener>(std::move(l));
  // Higher priority first; equal priorities in the order they were added.
  auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                          [&](const auto& other) { return other->priority < p->priority; });
  // With priorities 5, 0, 0 in the list, a new 3 goes in at index 1 and a new 0 at the end.
  listeners_.insert(pos, std::move(p));
  ++liveListeners;
}

void EventDispatcher::remove(const std::string& type, const ListenerKey& key, bool capture) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) {
    return l->type == type && l->capture == capture && l->key == key;
  });
  if (it == listeners_.end()) return;
  (*it)->removed = true;
  listeners_.erase(it);
  --liveListeners;
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
  std::vector<std::shared_ptr<Listener>> snapshot;
  for (auto& l : listeners_)
    if (l->type == event.type() && l->capture == capturePhase) snapshot.push_back(l);
  // Keep this object alive while its listeners run, even if one of them
  // drops the last other reference to it.
  auto self = weak_from_this().lock();
  for (auto& l : snapshot) {
    // The call holds a raw object pointer, so it must not run once the object has gone.
    if (l->isWeak && l->weak.expired()) continue;
    event.currentTarget_ = this;
    l->call(event);
  }
}

void EventDispatcher::beginDispatch(Event& event, std::shared_ptr<EventDispatcher> target) {
  event.target_ = std::move(target);
}

void EventDispatcher::setPhase(Event& event, Event::Phase phase, EventDispatcher* current) {
  event.phase_ = phase;
  event.currentTarget_ = current;
}

bool EventDispatcher::dispatchEvent(Event& event) {
  // Null when no shared_ptr owns this dispatcher; the event then has no target, but currentTarget_
  // is still set.
  auto self = std::static_pointer_cast<EventDispatcher>(weak_from_this().lock());
  beginDispatch(event, self ? self : nullptr);
  setPhase(event, Event::Phase::AtTarget, this);
  // Listeners registered for capture do not run here.
  invokeListeners(event, false);
  setPhase(event, Event::Phase::None, nullptr);
  return !event.isDefaultPrevented();
}

}  // namespace rt
