// The pointer path: stage coordinates -> hit test -> mouse events.
#include <gtest/gtest.h>

#include "runtime/bitmap.hpp"
#include "runtime/shape.hpp"
#include "runtime/stage.hpp"
#include "runtime/stage_web_view.hpp"
#include "runtime/movie_clip.hpp"
#include "runtime/pointer_input.hpp"
#include "runtime/text.hpp"

namespace {

// Drives a PointerInput over a small stage and checks which object each point hits and which mouse
// events follow. Scene builds a scaled button and a transparent picture and hooks both to one Log,
// which writes each event as type@name. The tests then move, press, release or tap at stage
// coordinates and compare the whole log, so an extra, missing or misplaced event fails.
class Log : public rt::Object {
 public:
  void on(rt::MouseEvent& e) {
    log.push_back(e.type() + "@" + static_cast<rt::DisplayObject*>(e.currentTarget())->name());
  }
  std::vector<std::string> log;
};

struct Scene {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(400, 300, 24, 0xffffff);
  std::shared_ptr<rt::MovieClip> button = std::make_shared<rt::MovieClip>();
  std::shared_ptr<rt::MovieClip> picture = std::make_shared<rt::MovieClip>();
  std::shared_ptr<Log> log = std::make_shared<Log>();
  // Built from the stage, so it must stay declared after it: members are initialised in order of
  // declaration.
  rt::PointerInput pointer{*stage};
  Scene() {
    auto root = std::make_shared<rt::MovieClip>();
    stage->addChild(root);
    rt::Graphics box;
    box.rect(0, 0, 100, 50, rt::Color::rgb(0xfeffc2), rt::Stroke{2, rt::Color::rgb(0xca935b)});
    button->setName("button");
    button->placeAtDepth(1, std::make_shared<rt::Shape>(std::make_shared<const rt::Graphics>(box)));
    // At 0.8 the 100x50 box covers x 10 to 90 and y 10 to 50 on the stage.
    button->setTransform({10, 10, 0.8, 0.8});
    root->placeAtDepth(1, button);
    // A fully transparent 20x20 picture: its whole rectangle still counts.
    picture->setName("picture");
    picture->placeAtDepth(1, std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(
                                 20, 20, std::vector<std::uint32_t>(400, 0))));
    picture->setTransform({200, 200, 1, 1});
    root->placeAtDepth(2, picture);
    for (auto& c : {button, picture})
      for (auto* type : {rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT, rt::MouseEvent::CLICK})
        c->addEventListener(type, log.get(), &Log::on);
  }
};

TEST(Pointer, HitTestingFindsTheClipThroughItsDrawingsAtItsScale) {
  Scene s;
  // An empty target means that the stage itself is expected.
  struct Case {
    double x, y;
    const char* target;
  };
  const Case table[] = {
      {50, 30, "button"},    // inside the scaled box
      {88.9, 49.9, "button"},  // inside 0.8 x (100, 50), stroke included
      {95, 55, ""},          // outside the scaled box: the root, through nothing it draws → stage
      {200, 200, "picture"}, {219.5, 219.5, "picture"},  // transparent corner
      {221, 210, ""},
  };
  for (auto& c : table) {
    auto t = s.pointer.hitTest(c.x, c.y);
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ASSERT_TRUE(t);
    if (*c.target) EXPECT_EQ(t->name(), c.target);
    else EXPECT_EQ(t.get(), s.stage.get());
  }
}

TEST(Pointer, OverOutAndClickOnlyWhenPressAndReleaseMatch) {
  Scene s;
  s.pointer.move(50, 30);
  s.pointer.move(52, 31);  // same object: nothing new
  s.pointer.press(50, 30);
  s.pointer.release(50, 30);
  s.pointer.press(50, 30);
  s.pointer.release(210, 210);  // released elsewhere: no click
  s.pointer.leave();
  // The second release, over the picture, gives the button's out and the picture's over but no
  // click; leave then gives the picture's out.
  EXPECT_EQ(s.log->log, (std::vector<std::string>{"mouseOver@button", "click@button", "mouseOut@button",
                                                   "mouseOver@picture", "mouseOut@picture"}));
}

TEST(Pointer, ATapIsOverClickOut) {
  Scene s;
  s.pointer.tap(205, 205);
  EXPECT_EQ(s.log->log, (std::vector<std::string>{"mouseOver@picture", "click@picture", "mouseOut@picture"}));
}

TEST(Pointer, AViewAboveTheStageTakesThePointsInsideIt) {
  Scene s;
  // Covers x from 0 to 60, the left part of the button. The tap at x 50 is swallowed, while the
  // one at x 70 still lands on the button and logs over, click and out.
  s.pointer.setCoveredTest([](double x, double y) { return rt::Rectangle(0, 0, 60, 300).contains(x, y); });
  s.pointer.tap(50, 30);
  EXPECT_TRUE(s.log->log.empty());
  s.pointer.tap(70, 30);
  EXPECT_EQ(s.log->log.size(), 3u);
}

TEST(Pointer, ARemovedObjectHearsNoMoreAndTheNewOneUnderThePointerIsEntered) {
  Scene s;
  s.pointer.move(205, 205);
  // Scene still holds the picture and its listeners stay registered, so the missing mouseOut below
  // is due to its removal from the display list, not to its destruction.
  s.picture->parent()->removeChild(s.picture);
  s.pointer.refresh();
  EXPECT_EQ(s.log->log, (std::vector<std::string>{"mouseOver@picture"}));
}

}  // namespace
