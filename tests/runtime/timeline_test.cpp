// Movie clips on small fixture movies: frame entry, scripts, gotos, binding
// and instance identity, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/shape.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_player.hpp"

namespace {

std::vector<std::string> trace;

// A three-frame clip whose frame 1 stops it, like a resting animation.
class Blinker : public rt::MovieClip {
 public:
  Blinker() {
    addFrameScript({{0, [this] { trace.push_back(name() + ":1"); stop(); }},
                    {1, [this] { trace.push_back(name() + ":2"); }},
                    {2, [this] { trace.push_back(name() + ":3"); }}});
  }
};

// A two-frame root: frame 1 places two blinkers and a box; frame 2 removes
// the box, keeps `first` and replaces nothing else.
class FixtureRoot : public rt::MovieClip {
 public:
  FixtureRoot() {
    addFrameScript({{0, [this] {
                       trace.push_back("root:1");
                       sawFirstBound = first != nullptr && first->stage() != nullptr;
                       stop();
                     }},
                    {1, [this] { trace.push_back("root:2"); }}});
  }
  const rt::FieldTable* displayFields() const override {
    static const rt::FieldTable table =
        rt::FieldTable().field("first", &FixtureRoot::first).field("second", &FixtureRoot::second);
    return &table;
  }
  std::shared_ptr<rt::MovieClip> first, second;
  bool sawFirstBound = false;
};

struct Movie {
  std::shared_ptr<rt::Library> library = std::make_shared<rt::Library>();
  std::shared_ptr<rt::ClassRegistry> classes = std::make_shared<rt::ClassRegistry>();
  Movie() {
    using A = rt::FrameAction;
    rt::Graphics box;
    box.rect(0, 0, 10, 10, rt::Color::rgb(0xff0000), std::nullopt);
    library->add("box", std::make_shared<rt::ShapeCharacter>(box));
    library->add("blinker", std::make_shared<rt::ClipCharacter>(
                                "Blinker", std::vector<rt::FrameDef>{{"", {A::place(1, "box")}}, {"two", {}}, {"three", {}}}));
    library->add("root", std::make_shared<rt::ClipCharacter>(
                             "FixtureRoot",
                             std::vector<rt::FrameDef>{
                                 {"", {A::place(1, "box"), A::place(3, "blinker", {100, 0, 1, 1}, "second"),
                                       A::place(2, "blinker", {0, 0, 1, 1}, "first")}},
                                 {"", {A::remove(1)}}}));
    library->setRoot("root");
    classes->registerClip<Blinker>("Blinker");
    classes->registerClip<FixtureRoot>("FixtureRoot");
  }
};

class Timeline : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.clear();
    p = std::make_unique<TestPlayer>(movie.library, movie.classes, dir.path());
    p->start();
  }
  FixtureRoot& root() { return static_cast<FixtureRoot&>(p->root()); }
  TempDir dir;
  Movie movie;
  std::unique_ptr<TestPlayer> p;
};

TEST_F(Timeline, FrameScriptRunsBeforeChildScriptsInDepthOrderAfterBinding) {
  EXPECT_EQ(trace, (std::vector<std::string>{"root:1", "first:1", "second:1"}));
  EXPECT_TRUE(root().sawFirstBound);
  EXPECT_EQ(root().first->name(), "first");
  EXPECT_EQ(root().currentFrame(), 1);
}

TEST_F(Timeline, GotoAndPlayOneOnARestingClipPlaysTheRestOnceAndRests) {
  auto& clip = *root().first;
  p->ticks(3);
  EXPECT_EQ(clip.currentFrame(), 1);  // its frame-1 stop holds it
  trace.clear();

  clip.gotoAndPlay(1);  // already on frame 1: no script, just play
  EXPECT_TRUE(trace.empty());
  p->ticks(1);
  EXPECT_EQ(clip.currentFrame(), 2);
  p->ticks(1);
  EXPECT_EQ(clip.currentFrame(), 3);
  p->ticks(1);  // wraps to 1, whose script stops it
  EXPECT_EQ(clip.currentFrame(), 1);
  p->ticks(5);
  EXPECT_EQ(clip.currentFrame(), 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"first:2", "first:3", "first:1"}));
}

TEST_F(Timeline, GotoToTheCurrentFrameRunsNoScript) {
  trace.clear();
  root().gotoAndStop(1);
  root().first->gotoAndStop(1);
  root().first->gotoAndStop("two");
  root().first->gotoAndStop("two");
  EXPECT_EQ(trace, (std::vector<std::string>{"first:2"}));
  EXPECT_EQ(root().first->currentLabel(), "two");
}

// A frame number is taken as the language's int (the whole part, modulo
// 2^32), then kept within the clip's frames; one that is no number goes
// nowhere.
TEST_F(Timeline, GotoFrameNumbersBeyondTheIntRangeWrapAsTheLanguageDoes) {
  const struct {
    rt::Value frame;
    int lands;
  } cases[] = {
      {rt::Value(1e10), 3},          {rt::Value(-1e10), 1},  {rt::Value(4294967297.0), 1},
      {rt::Value("1e10"), 3},        {rt::Value(2.9), 2},    {rt::Value(INFINITY), 2},
      {rt::Value(-2147483649.0), 3}, {rt::Value(NAN), 2},
  };
  rt::MovieClip& clip = *root().first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame.toString());
    clip.gotoAndStop(2);
    clip.gotoAndStop(c.frame);
    EXPECT_EQ(clip.currentFrame(), c.lands);
  }
}

TEST_F(Timeline, GotoFromCodeTakesEffectAtOnceAndKeepsUntouchedInstances) {
  auto first = root().first;
  auto box = root().childAtDepth(1);
  ASSERT_TRUE(box);
  trace.clear();
  root().gotoAndStop(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"root:2"}));
  EXPECT_EQ(root().childAtDepth(1), nullptr);  // removed by frame 2
  EXPECT_EQ(root().childAtDepth(2), first);    // untouched: same instance
  EXPECT_EQ(box->parent(), nullptr);

  trace.clear();
  root().gotoAndStop(1);  // going back re-places the box as a new object
  EXPECT_NE(root().childAtDepth(1), box);
  EXPECT_EQ(root().childAtDepth(2), first);
  EXPECT_EQ(trace, (std::vector<std::string>{"root:1"}));
}

TEST_F(Timeline, RootPlaysOnUntilStoppedAndClipsAdvanceOnePerTick) {
  root().play();
  p->ticks(1);
  EXPECT_EQ(root().currentFrame(), 2);
  p->ticks(1);  // wraps: frame 1's stop holds it
  EXPECT_EQ(root().currentFrame(), 1);
  p->ticks(1);
  EXPECT_EQ(root().currentFrame(), 1);
}

TEST_F(Timeline, FrameTicksFallOnExactMultiplesOfTheFrameDuration) {
  p->runToTick(24);
  EXPECT_EQ(p->now(), 1'000'000);
  p->runToTick(48);
  EXPECT_EQ(p->now(), 2'000'000);
}

}  // namespace
