/*
 * Carries an event's data from its creator to the listeners. The creator fixes the type and
 * whether the event bubbles or can be cancelled; the dispatching classes, as friends, update the
 * private state on the way. Listeners can answer through preventDefault, which
 * DisplayObject::dispatchEvent reports to its caller by returning false. The subclasses add data
 * or preset the flags, without any dispatch logic of their own.
 */
#pragma once
// Events as the display runtime delivers them: a type, a target, the object
// whose listeners are running, and the three phases of display-list dispatch.
#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

class Event {
 public:
  static constexpr const char* COMPLETE = "complete";

  enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  Phase eventPhase() const { return phase_; }
  // The object the event is about (the tapped clip); kept alive while the
  // event is being handled.
  const std::shared_ptr<EventDispatcher>& target() const { return target_; }
  // Not owning, unlike target(), so a listener should not keep this pointer beyond its call.
  EventDispatcher* currentTarget() const { return currentTarget_; }

  // Has no effect on an event that is not cancelable, so listeners may call it without checking.
  void preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }

 private:
  friend class EventDispatcher;
  friend class DisplayObject;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  bool defaultPrevented_ = false;
  Phase phase_ = Phase::None;
  std::shared_ptr<EventDispatcher> target_;
  EventDispatcher* currentTarget_ = nullptr;
};

class MouseEvent : public Event {
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";

  // Bubbles, so a click on a child also reaches listeners on its ancestors; not cancelable, so
  // preventDefault does nothing.
  MouseEvent(std::string type, double stageX, double stageY)
      : Event(std::move(type), true, false), stageX_(stageX), stageY_(stageY) {}
  double stageX() const { return stageX_; }
  double stageY() const { return stageY_; }

 private:
  double stageX_, stageY_;
};

class TimerEvent : public Event {
 public:
  static constexpr const char* TIMER = "timer";
  static constexpr const char* TIMER_COMPLETE = "timerComplete";
  // Keeps the default flags: it neither bubbles nor can be cancelled.
  explicit TimerEvent(std::string type) : Event(std::move(type)) {}
};

class LocationChangeEvent : public Event {
 public:
  static constexpr const char* LOCATION_CHANGING = "locationChanging";
  static constexpr const char* LOCATION_CHANGE = "locationChange";
  // Does not bubble, and is cancelable unless the creator passes false.
  LocationChangeEvent(std::string type, std::string location, bool cancelable = true)
      : Event(std::move(type), false, cancelable), location_(std::move(location)) {}
  const std::string& location() const { return location_; }

 private:
  std::string location_;
};

}  // namespace rt
