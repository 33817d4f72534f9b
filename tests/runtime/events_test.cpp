// Listener registration and dispatch along the display list.
#include <gtest/gtest.h>

#include "display_object.hpp"
#include "stage.hpp"

namespace {

class Listener : public rt::Object {
 public:
  void a(rt::Event& e) { log.push_back("a:" + e.type()); }
  void b(rt::Event& e) { log.push_back("b:" + e.type()); }
  void removeSelf(rt::Event& e) {
    log.push_back("self");
    from->removeEventListener(e.type(), this, &Listener::removeSelf);
    from->removeEventListener(e.type(), this, &Listener::b);  // b still runs: the list was taken first
  }
  void atPhase(rt::MouseEvent& e) {
    log.push_back(static_cast<rt::DisplayObject*>(e.currentTarget())->name() + ":" +
                  std::to_string(int(e.eventPhase())));
  }
  std::vector<std::string> log;
  rt::EventDispatcher* from = nullptr;
};

TEST(Events, ARegistrationIsObjectTypeMethodAndCaptureFlag) {
  auto d = std::make_shared<rt::EventDispatcher>();
  auto l = std::make_shared<Listener>();
  d->addEventListener("x", l.get(), &Listener::a);
  d->addEventListener("x", l.get(), &Listener::a);  // same again: still one
  d->addEventListener("x", l.get(), &Listener::b);
  d->addEventListener("y", l.get(), &Listener::a);
  EXPECT_EQ(d->listenerCount(), 3u);

  rt::Event x("x");
  d->dispatchEvent(x);
  EXPECT_EQ(l->log, (std::vector<std::string>{"a:x", "b:x"}));

  d->removeEventListener("x", l.get(), &Listener::a, true);  // capture flag differs: nothing
  d->removeEventListener("x", l.get(), &Listener::a);
  l->log.clear();
  d->dispatchEvent(x);
  rt::Event y("y");
  d->dispatchEvent(y);
  EXPECT_EQ(l->log, (std::vector<std::string>{"b:x", "a:y"}));
}

TEST(Events, AListenerThatRemovesItselfFinishesAndTheSnapshotHolds) {
  auto d = std::make_shared<rt::EventDispatcher>();
  auto l = std::make_shared<Listener>();
  l->from = d.get();
  d->addEventListener("x", l.get(), &Listener::removeSelf);
  d->addEventListener("x", l.get(), &Listener::b);
  rt::Event x("x");
  d->dispatchEvent(x);
  d->dispatchEvent(x);
  EXPECT_EQ(l->log, (std::vector<std::string>{"self", "b:x"}));
  EXPECT_EQ(d->listenerCount(), 0u);
}

TEST(Events, ListenersKeepTheirObjectAliveUnlessWeak) {
  auto d = std::make_shared<rt::EventDispatcher>();
  auto strong = std::make_shared<Listener>();
  auto weak = std::make_shared<Listener>();
  std::weak_ptr<Listener> strongRef = strong, weakRef = weak;
  d->addEventListener("x", strong.get(), &Listener::a);
  d->addEventListener("x", weak.get(), &Listener::a, false, 0, true);
  strong.reset();
  weak.reset();
  EXPECT_FALSE(strongRef.expired());
  EXPECT_TRUE(weakRef.expired());
  rt::Event x("x");
  d->dispatchEvent(x);  // the dead weak listener is skipped
  EXPECT_EQ(strongRef.lock()->log.size(), 1u);
}

TEST(Events, MouseEventsCaptureDownThenBubbleUpTheDisplayList) {
  auto stage = std::make_shared<rt::Stage>(100, 100, 24, 0xffffff);
  auto outer = std::make_shared<rt::Sprite>();
  auto inner = std::make_shared<rt::Sprite>();
  outer->setName("outer");
  inner->setName("inner");
  stage->addChild(outer);
  outer->addChild(inner);
  auto l = std::make_shared<Listener>();
  outer->addEventListener(rt::MouseEvent::CLICK, l.get(), &Listener::atPhase, true);
  outer->addEventListener(rt::MouseEvent::CLICK, l.get(), &Listener::atPhase);
  inner->addEventListener(rt::MouseEvent::CLICK, l.get(), &Listener::atPhase);
  rt::MouseEvent click(rt::MouseEvent::CLICK, 1, 1);
  inner->dispatchEvent(click);
  EXPECT_EQ(l->log, (std::vector<std::string>{"outer:1", "inner:2", "outer:3"}));
  EXPECT_EQ(click.target(), inner);
}

}  // namespace
