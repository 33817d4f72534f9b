// The touch path of the desktop program: hand-made GTK touch events through
// the touch follower into the runtime's pointer path, with no display. A
// finger is judged like a mouse: pressed where it lands, released where it
// lifts, and a click only for the object that got both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/movie_clip.hpp"
#include "runtime/pointer_input.hpp"
#include "runtime/shape.hpp"
#include "runtime/stage.hpp"
#include "app/touch_follower.hpp"

namespace {

using app::PointerStep;
using K = PointerStep::Kind;

// Registered as the listener on both clips, it turns the order of dispatched events into plain
// strings such as "mouseDown@cat", so a test can compare a whole sequence at once.
class Log : public rt::Object {
 public:
  // The cast holds because Scene adds this handler only to movie clips. currentTarget is the clip
  // the listener sits on, so the entry bears the clip's name even though the pointer hits the
  // unnamed shape inside it.
  void on(rt::MouseEvent& e) { log.push_back(e.type() + "@" + static_cast<rt::DisplayObject*>(e.currentTarget())->name()); }
  std::vector<std::string> log;
};

// Two animals side by side: the cat over x 0 to 100, the dog over x 200 to 300.
struct Scene {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(400, 200, 24, 0xffffff);
  std::shared_ptr<Log> log = std::make_shared<Log>();
  // Built from *stage, so it has to stay declared after stage: members are initialised in the
  // order of their declaration.
  rt::PointerInput pointer{*stage};
  app::TouchFollower follower;

  Scene() {
    auto root = std::make_shared<rt::MovieClip>();
    stage->addChild(root);
    int depth = 1;
    // Each square is 100 wide and drawn from its clip's own origin, so setX alone places it. The
    // gap from 100 to 200 belongs to neither animal, which is why the tests use x 150 as a miss.
    for (auto [name, x] : {std::pair{"cat", 0.0}, std::pair{"dog", 200.0}}) {
      auto clip = std::make_shared<rt::MovieClip>();
      clip->setName(name);
      auto g = std::make_shared<rt::Graphics>();
      g->rect(0, 0, 100, 100, rt::Color::rgb(0x808080), std::nullopt);
      clip->placeAtDepth(1, std::make_shared<rt::Shape>(g));
      clip->setX(x);
      root->placeAtDepth(depth++, clip);
      // Moves are not listened for, so a finger sliding within one animal adds nothing to the log.
      for (auto* type : {rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT, rt::MouseEvent::MOUSE_DOWN,
                         rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK})
        clip->addEventListener(type, log.get(), &Log::on);
    }
  }

  // Feeds one touch event through the follower into the pointer, as the
  // bridge does (the letterbox here maps 1:1).
  std::vector<PointerStep> touch(GdkEventType type, int finger, double x = 0, double y = 0) {
    GdkEventTouch e{};
    e.type = type;
    // The finger number becomes the sequence pointer: equal numbers mean the same finger. There is
    // no object behind it, so it serves for comparison only and must not be dereferenced.
    e.sequence = reinterpret_cast<GdkEventSequence*>(std::uintptr_t(finger));
    e.x = x;
    e.y = y;
    auto steps = follower.onTouch(e);
    // The steps are played in the order given, which matters at a lift: Release comes before
    // Leave, so the click is logged ahead of the mouseOut.
    for (const PointerStep& s : steps) {
      switch (s.kind) {
        case K::Move: pointer.move(s.x, s.y); break;
        case K::Press: pointer.press(s.x, s.y); break;
        case K::Release: pointer.release(s.x, s.y); break;
        case K::Leave: pointer.leave(); break;
        case K::Cancel: pointer.cancel(); break;
      }
    }
    // Returned so that a test can check the follower's translation apart from the events the stage
    // dispatched.
    return steps;
  }
};

// The middle of each square, so a shift of a few pixels stays on the same animal.
constexpr int kCatX = 50, kDogX = 250, kY = 50;

TEST(TouchPath, AFingerIsPressedWhereItLandsAndReleasedWhereItLifts) {
  Scene s;
  EXPECT_EQ(s.touch(GDK_TOUCH_BEGIN, 1, kCatX, kY), (std::vector<PointerStep>{{K::Press, kCatX, kY}}));
  EXPECT_TRUE(s.follower.following());
  // x 55 is still on the cat, so this step moves the pointer but leaves no entry in the log below.
  EXPECT_EQ(s.touch(GDK_TOUCH_UPDATE, 1, kCatX + 5, kY), (std::vector<PointerStep>{{K::Move, kCatX + 5, kY}}));
  // A lifted finger does not hover as a mouse would, so the Leave after the Release is what brings
  // the final mouseOut@cat.
  EXPECT_EQ(s.touch(GDK_TOUCH_END, 1, kCatX + 5, kY),
            (std::vector<PointerStep>{{K::Release, kCatX + 5, kY}, {K::Leave}}));
  EXPECT_FALSE(s.follower.following());
  EXPECT_EQ(s.log->log, (std::vector<std::string>{"mouseOver@cat", "mouseDown@cat", "mouseUp@cat", "click@cat",
                                                  "mouseOut@cat"}));
}

TEST(TouchPath, OnlyTheObjectThatGotPressAndReleaseIsClicked) {
  // No y here: the loop below plays each event at kY, so only x decides which animal is hit.
  struct Event {
    GdkEventType type;
    int finger;
    double x;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> log;
  };
  // In the first row the press at 50 goes to the cat, 150 leaves it, 250 enters the dog, and the
  // lift there gives mouseUp@dog without a click, as the dog never had the press. In the second
  // row no update precedes the lift at 150, so the lift's own position has to bring the mouseOut.
  const std::vector<Case> table = {
      {"a slide from the cat to the dog taps neither",
       {{GDK_TOUCH_BEGIN, 1, kCatX}, {GDK_TOUCH_UPDATE, 1, 150}, {GDK_TOUCH_UPDATE, 1, kDogX}, {GDK_TOUCH_END, 1, kDogX}},
       {"mouseOver@cat", "mouseDown@cat", "mouseOut@cat", "mouseOver@dog", "mouseUp@dog", "mouseOut@dog"}},
      {"a slide that lifts beside both taps neither",
       {{GDK_TOUCH_BEGIN, 1, kCatX}, {GDK_TOUCH_END, 1, 150}},
       {"mouseOver@cat", "mouseDown@cat", "mouseOut@cat"}},
      {"a slide away and back to the cat taps the cat",
       {{GDK_TOUCH_BEGIN, 1, kCatX}, {GDK_TOUCH_UPDATE, 1, kDogX}, {GDK_TOUCH_UPDATE, 1, kCatX}, {GDK_TOUCH_END, 1, kCatX}},
       {"mouseOver@cat", "mouseDown@cat", "mouseOut@cat", "mouseOver@dog", "mouseOut@dog", "mouseOver@cat",
        "mouseUp@cat", "click@cat", "mouseOut@cat"}},
      {"a second finger is no touch of its own",
       {{GDK_TOUCH_BEGIN, 1, kCatX}, {GDK_TOUCH_BEGIN, 2, kDogX}, {GDK_TOUCH_UPDATE, 2, kDogX}, {GDK_TOUCH_END, 2, kDogX},
        {GDK_TOUCH_END, 1, kCatX}},
       {"mouseOver@cat", "mouseDown@cat", "mouseUp@cat", "click@cat", "mouseOut@cat"}},
      {"a touch the system takes back taps nothing",
       {{GDK_TOUCH_BEGIN, 1, kCatX}, {GDK_TOUCH_CANCEL, 1, kCatX}, {GDK_TOUCH_END, 1, kCatX}},
       {"mouseOver@cat", "mouseDown@cat", "mouseOut@cat"}},
      {"moves and lifts of a finger never seen landing do nothing",
       {{GDK_TOUCH_UPDATE, 3, kCatX}, {GDK_TOUCH_END, 3, kCatX}, {GDK_TOUCH_CANCEL, 3, kCatX}},
       {}},
      {"two taps, one after the other",
       {{GDK_TOUCH_BEGIN, 1, kCatX}, {GDK_TOUCH_END, 1, kCatX}, {GDK_TOUCH_BEGIN, 2, kDogX}, {GDK_TOUCH_END, 2, kDogX}},
       {"mouseOver@cat", "mouseDown@cat", "mouseUp@cat", "click@cat", "mouseOut@cat", "mouseOver@dog",
        "mouseDown@dog", "mouseUp@dog", "click@dog", "mouseOut@dog"}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, so no finger still followed and no log entry carries over from the
    // row before.
    Scene s;
    for (const Event& e : c.events) s.touch(e.type, e.finger, e.x, kY);
    EXPECT_EQ(s.log->log, c.log);
    // Holds after a cancel and after events of a finger that never landed too: a follower left
    // following would take the next finger for a second one and ignore it.
    EXPECT_FALSE(s.follower.following());
  }
}

}  // namespace
