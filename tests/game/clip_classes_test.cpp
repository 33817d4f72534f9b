// The game's classes as the movie binds them, and the behaviour of the
// clips on their own: resting on frame 1, and the end-of-show check.
#include <gtest/gtest.h>

#include "game/animal_clips.hpp"
#include "tests/support/program_session.hpp"
#include "game/register_game_classes.hpp"
#include "game/voices.hpp"

namespace game_test {
namespace {

TEST(GameClasses, EveryBoundNameMakesItsClassAndThePanelStaysUnregistered) {
  const auto classes = std::make_shared<rt::ClassRegistry>();
  game::registerGameClasses(*classes);
  for (const char* name : {"MainTimeline", "Symbol2_4", "Symbol3_5", "Symbol4copy_11", "Symbol9_9", "Cft_6",
                           "Symbol6_10", "Symbol7_7", "Symbol8_8"}) {
    auto clip = classes->createClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->className(), name);
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<game::z_cat>(classes->create("z_cat")));
  EXPECT_TRUE(std::dynamic_pointer_cast<game::z_lion>(classes->create("z_lion")));
  EXPECT_TRUE(std::dynamic_pointer_cast<game::z_dog>(classes->create("z_dog")));
  EXPECT_TRUE(std::dynamic_pointer_cast<game::z_korova>(classes->create("z_korova")));
  EXPECT_FALSE(classes->hasClip("Symbol4_2"));
}

TEST(GameClips, ButtonsMessageBoxAndAnimalsRestOnFrameOne) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toMenu();
  s.p().ticks(40);
  EXPECT_EQ(s.root().newGame->currentFrame(), movie::kButtonNormalFrame);
  EXPECT_EQ(s.root().Continue->currentFrame(), movie::kButtonNormalFrame);
  s.tap("newGame");
  s.p().ticks(40);  // before the first show tick
  EXPECT_EQ(s.root().menu->currentFrame(), movie::kButtonNormalFrame);
  EXPECT_EQ(s.root().log->currentFrame(), movie::kInstructionsFrame);
  for (int a = 0; a < 4; ++a) {
    EXPECT_EQ(s.animal(a)->currentFrame(), movie::kAnimalRestFrame) << kAnimals[a];
    EXPECT_FALSE(s.animal(a)->isPlaying()) << kAnimals[a];
  }
}

TEST(GameClips, AnAnimalPlaysItsFramesOnceAndRestsAgain) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toNewGame();
  s.root().timer->stop();  // no showing in between
  const int frames[] = {movie::kCatLastFrame, movie::kLionLastFrame, movie::kDogLastFrame,
                        movie::kCowLastFrame};
  for (int a = 0; a < 4; ++a) {
    auto clip = s.animal(a);
    clip->gotoAndPlay(movie::kAnimalRestFrame);
    s.p().ticks(std::uint64_t(frames[a] - 1));
    EXPECT_EQ(clip->currentFrame(), frames[a]) << kAnimals[a];
    s.p().ticks(1);
    EXPECT_EQ(clip->currentFrame(), movie::kAnimalRestFrame) << kAnimals[a];
    EXPECT_FALSE(clip->isPlaying()) << kAnimals[a];
  }
}

// The end-of-show check on a root held by hand: position and length as an
// integer and a double still meet; any other parent, or none, is left alone.
TEST(EndOfShow, HandsOverOnlyFromTheRootInPhaseSeeAtTheLength) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);  // a running player, for the timer
  auto root = std::make_shared<game::MainTimeline>();
  auto cat = std::make_shared<game::Cft_6>();
  root->addChild(cat);
  root->timer = std::make_shared<rt::Timer>(game::SHOW_INTERVAL_MS, 0);
  root->timer->start();
  s.p().advanceMs(2500);
  ASSERT_EQ(root->timer->currentCount(), 1);

  root->regim = "Repeat";
  root->gFaza = 3;
  root->faza = 3.0;
  cat->frame18();
  EXPECT_TRUE(rt::strictEquals(root->regim, "Repeat"));
  EXPECT_TRUE(rt::strictEquals(root->gFaza, 3));

  root->regim = "See";
  root->gFaza = 2;
  cat->frame18();
  EXPECT_TRUE(rt::strictEquals(root->regim, "See"));
  EXPECT_TRUE(root->timer->running());

  auto orphan = std::make_shared<game::Symbol8_8>();
  orphan->frame39();  // no parent: nothing to do
  auto other = std::make_shared<rt::MovieClip>();
  other->addChild(orphan);
  orphan->frame39();  // not the root: nothing to do

  root->gFaza = 3;
  cat->frame18();
  EXPECT_TRUE(rt::strictEquals(root->regim, "Repeat"));
  EXPECT_TRUE(rt::strictEquals(root->gFaza, 0));
  EXPECT_FALSE(root->timer->running());
  EXPECT_EQ(root->timer->currentCount(), 0);
}

}  // namespace
}  // namespace game_test
