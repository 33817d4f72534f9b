// Listener registration and dispatch along the display list.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/display_object.hpp"
#include "runtime/library.hpp"
#include "runtime/stage.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_player.hpp"
#include "runtime/timer.hpp"

namespace {

// Checks how listeners are registered on dispatchers, called in order and let go. Each test hooks
// Listener methods to one or more dispatchers, fires events or advances a player's clock, and then
// compares the shared string log or the listener counts with what is expected. The log keeps call
// order, so an exact comparison proves sequence as well as delivery. The last test builds two
// players, one inside the other's lifetime, and ends them one at a time to see whose registrations
// vanish.
class Listener : public rt::Object {
 public:
  void a(rt::Event& e) { log.push_back("a:" + e.type()); }
  void b(rt::Event& e) { log.push_back("b:" + e.type()); }
  void removeSelf(rt::Event& e) {
    log.push_back("self");
    // Goes through a raw pointer, so a test must set from before the first dispatch that reaches
    // this method.
    from->removeEventListener(e.type(), this, &Listener::removeSelf);
    from->removeEventListener(e.type(), this, &Listener::b);  // b still runs: the list was taken first
  }
  void atPhase(rt::MouseEvent& e) {
    // The cast is unchecked: register this method only on display objects, never on a plain
    // EventDispatcher.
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
  // Three remain from four calls: x with a, x with b, and y with a. The repeated x with a adds
  // nothing.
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
  // Only x with a is gone: b still hears x, and the same method a still hears y.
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
  // The second dispatch finds no listeners, so the log keeps just the two entries of the first
  // one.
  d->dispatchEvent(x);
  EXPECT_EQ(l->log, (std::vector<std::string>{"self", "b:x"}));
  EXPECT_EQ(d->listenerCount(), 0u);
}

TEST(Events, ListenersKeepTheirObjectAliveUnlessWeak) {
  auto d = std::make_shared<rt::EventDispatcher>();
  auto strong = std::make_shared<Listener>();
  auto weak = std::make_shared<Listener>();
  // Weak pointers let the test see whether each object still lives once its own shared pointers
  // are dropped.
  std::weak_ptr<Listener> strongRef = strong, weakRef = weak;
  d->addEventListener("x", strong.get(), &Listener::a);
  // The last argument makes this registration weak, so it doesn't count as an owner; the one above
  // takes the default and does.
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
  // With the capture flag set this is a registration of its own beside the next one, so outer
  // hears a single click twice, once on the way down and once on the way up.
  outer->addEventListener(rt::MouseEvent::CLICK, l.get(), &Listener::atPhase, true);
  outer->addEventListener(rt::MouseEvent::CLICK, l.get(), &Listener::atPhase);
  inner->addEventListener(rt::MouseEvent::CLICK, l.get(), &Listener::atPhase);
  rt::MouseEvent click(rt::MouseEvent::CLICK, 1, 1);
  inner->dispatchEvent(click);
  // Phase 1 is capture, 2 is at the target and 3 is bubbling. The order comes from the display
  // list, not from the order of registration.
  EXPECT_EQ(l->log, (std::vector<std::string>{"outer:1", "inner:2", "outer:3"}));
  // The target stays inner throughout, while currentTarget moves along the path.
  EXPECT_EQ(click.target(), inner);
}

std::shared_ptr<rt::Library> emptyMovie() {
  auto lib = std::make_shared<rt::Library>();
  lib->add("root", std::make_shared<rt::ClipCharacter>("", std::vector<rt::FrameDef>{{}}));
  lib->setRoot("root");
  lib->setStage({400, 300, 24, 0xffffff});
  return lib;
}

// What a player owns, for this test: a clip on its stage and a running
// timer, both listened to.
struct PlayerObjects {
  std::shared_ptr<rt::Sprite> onStage = std::make_shared<rt::Sprite>();
  // With a repeat count of 0 the timer isn't stopped by a number of ticks: the test below hears
  // three in 300 ms at a delay of 100.
  std::shared_ptr<rt::Timer> timer = std::make_shared<rt::Timer>(100, 0);
  PlayerObjects(TestPlayer& p, Listener& l) {
    p.player->stage().addChild(onStage);
    onStage->addEventListener("x", &l, &Listener::a);
    timer->addEventListener(rt::TimerEvent::TIMER, &l, &Listener::a);
    timer->start();
  }
  std::size_t listeners() const { return onStage->listenerCount() + timer->listenerCount(); }
};

// A player that shuts down breaks the cycles of its own objects only:
// another live player's objects, and objects made by hand outside any
// player, keep their listeners.
TEST(Events, APlayerShuttingDownReleasesOnlyItsOwnListeners) {
  // One listener serves every dispatcher here, so a count falling to 0 can't come from the
  // listener's own death.
  auto l = std::make_shared<Listener>();
  // Made before any player exists, so it belongs to none and has to keep its listener to the very
  // end.
  auto handMade = std::make_shared<rt::EventDispatcher>();
  handMade->addEventListener("x", l.get(), &Listener::a);

  TempDir dirA, dirB;
  auto classes = std::make_shared<rt::ClassRegistry>();
  auto a = std::make_unique<TestPlayer>(emptyMovie(), classes, dirA.path());
  a->start();
  // Built while a is the only player, and so a's own. Moving this below the creation of b would
  // change whose objects they are.
  PlayerObjects ofA(*a, *l);
  {
    auto b = std::make_unique<TestPlayer>(emptyMovie(), classes, dirB.path());
    b->start();
    PlayerObjects ofB(*b, *l);
    // Never put on a stage, yet made while b is the latest live player, which is enough to make it
    // b's.
    auto offStage = std::make_shared<rt::EventDispatcher>();
    offStage->addEventListener("x", l.get(), &Listener::a);
    // Ends b while ofB and offStage are still held here, so the zero counts show that the
    // listeners were cut and not that the objects were destroyed.
    b.reset();
    EXPECT_EQ(ofB.listeners(), 0u);
    EXPECT_EQ(offStage->listenerCount(), 0u);
  }
  EXPECT_EQ(handMade->listenerCount(), 1u);
  EXPECT_EQ(ofA.listeners(), 2u);
  a->advanceMs(300);  // the first player runs on, its timer heard
  // 300 ms at 100 ms a tick gives three. The timer in ofB shares this log but adds nothing, as b's
  // time was never advanced.
  EXPECT_EQ(std::count(l->log.begin(), l->log.end(), "a:timer"), 3);

  a.reset();
  EXPECT_EQ(ofA.listeners(), 0u);
  EXPECT_EQ(handMade->listenerCount(), 1u);
}

}  // namespace
