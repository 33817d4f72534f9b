#pragma once
// Listener registration and dispatch. A listener is an (object, method)
// pair, as a bound method is in the language: removing names the same
// object, type, method and capture flag, and adding the same registration
// twice keeps one. Listeners hold their object strongly unless registered
// with a weak reference.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "runtime/event.hpp"
#include "runtime/object.hpp"

namespace rt {

class Services;

class EventDispatcher : public Object {
 public:
  std::string className() const override { return "EventDispatcher"; }

  template <class T, class E, class R>
  void addEventListener(const std::string& type, T* object, R (T::*method)(E&), bool useCapture = false,
                        int priority = 0, bool useWeakReference = false) {
    Listener l;
    l.type = type;
    l.capture = useCapture;
    l.priority = priority;
    l.key = makeKey(object, method);
    if constexpr (std::is_base_of_v<Object, T>) {
      if (useWeakReference) l.weak = object->weak_from_this();
      else l.strong = object->weak_from_this().lock();
      l.isWeak = useWeakReference && !l.weak.expired();
    }
    l.call = [object, method](Event& e) { (object->*method)(dynamic_cast<E&>(e)); };
    add(std::move(l));
  }

  template <class T, class E, class R>
  void removeEventListener(const std::string& type, T* object, R (T::*method)(E&), bool useCapture = false) {
    remove(type, makeKey(object, method), useCapture);
  }

  std::size_t listenerCount() const { return listeners_.size(); }
  // Every registration alive in the process, for leak checks in long runs.
  static std::size_t liveListenerCount();
  void removeAllListeners();

  // Belongs to the services running when it is made (the running player's,
  // see services.hpp), or to nobody.
  EventDispatcher();

  // Dispatches to this object's own listeners (no display-list phases).
  // Display objects dispatch along the display list instead.
  virtual bool dispatchEvent(Event& event);

  ~EventDispatcher() override;

 protected:
  friend class DisplayObject;  // dispatches along the display list
  struct ListenerKey {
    const void* object = nullptr;
    std::type_index methodType = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const ListenerKey&) const = default;
  };

  template <class T, class M>
  static ListenerKey makeKey(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(ListenerKey::method));
    ListenerKey k;
    k.object = object;
    k.methodType = typeid(M);
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }

  // Runs this object's listeners for the event's current phase, from a
  // snapshot taken now: a listener removed meanwhile still gets its call.
  void invokeListeners(Event& event, bool capturePhase);
  static void beginDispatch(Event& event, std::shared_ptr<EventDispatcher> target);
  static void setPhase(Event& event, Event::Phase phase, EventDispatcher* current);
  // The services this object belongs to; null when it belongs to none or
  // they have ended.
  std::shared_ptr<Services> services() const { return services_.lock(); }

 private:
  struct Listener {
    std::string type;
    bool capture = false;
    int priority = 0;
    std::uint64_t order = 0;
    ListenerKey key;
    std::function<void(Event&)> call;
    std::shared_ptr<Object> strong;
    std::weak_ptr<Object> weak;
    bool isWeak = false;
    bool removed = false;
  };
  void add(Listener l);
  void remove(const std::string& type, const ListenerKey& key, bool capture);

  std::vector<std::shared_ptr<Listener>> listeners_;
  std::uint64_t nextOrder_ = 0;
  std::weak_ptr<Services> services_;
};

}  // namespace rt
