// The main menu's buttons: their looks under the pointer, and Continue only
// while a saved game exists.
#include <gtest/gtest.h>

#include "tests/support/program_session.hpp"

namespace game_test {
namespace {

// One button and the look expected under the pointer. A storedScore of 0 stands for no game to
// continue, even though the store also holds a best score and a Faza; the two Continue cases
// differ only in that score.
struct HoverCase {
  const char* name;
  const char* button;
  int storedScore;
  bool highlights;
};

// Test names and failure messages name the case, not its bytes.
void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }

class ButtonHover : public ::testing::TestWithParam<HoverCase> {};

// Follows one button through rest, pointing and leaving. The 30 ticks after each step would show a
// clip that plays on instead of stopping on its frame.
TEST_P(ButtonHover, HighlightsWhilePointedAtAndRestsOnEachLook) {
  const HoverCase& c = GetParam();
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  writeStore(*device, {{"maxScore", 10}, {"Score", c.storedScore}, {"Faza", 4}});
  ProgramSession s(device);
  s.toMenu();
  // The menu button is on the game screen, so that case has to start a game first.
  if (std::string(c.button) == "menu") s.tap("newGame");
  // Found by hit test rather than through the root, which also proves that the button itself lies
  // topmost at its centre, where the pointer will go.
  auto button = std::dynamic_pointer_cast<rt::MovieClip>(s.pointer().hitTest(centreOf(c.button).x, centreOf(c.button).y));
  ASSERT_TRUE(button);
  ASSERT_EQ(button->name(), c.button);

  // Continue without a saved game must keep its normal look even while pointed at.
  const int pointedLook = c.highlights ? movie::kButtonHighlightedFrame : movie::kButtonNormalFrame;
  s.p().ticks(30);
  EXPECT_EQ(button->currentFrame(), movie::kButtonNormalFrame) << "a new button rests on its normal look";
  s.moveTo(c.button);
  EXPECT_EQ(button->currentFrame(), pointedLook);
  s.p().ticks(30);
  EXPECT_EQ(button->currentFrame(), pointedLook) << "the look stays";
  s.pointer().move(1000, 760);
  EXPECT_EQ(button->currentFrame(), movie::kButtonNormalFrame);
  s.p().ticks(30);
  EXPECT_EQ(button->currentFrame(), movie::kButtonNormalFrame);
}

// The case names become part of the test names, where googletest accepts only letters, digits and
// underscores, each name once.
INSTANTIATE_TEST_SUITE_P(Game, ButtonHover,
                         ::testing::Values(HoverCase{"NewGame", "newGame", 0, true},
                                           HoverCase{"ContinueWithoutSave", "Continue", 0, false},
                                           HoverCase{"ContinueWithSave", "Continue", 3, true},
                                           HoverCase{"Menu", "menu", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store is left empty here, so there is neither a score nor a best to continue from.
TEST(MainMenu, ContinueWithoutSavedGameChangesNothingAndNewGameStillWorks) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toMenu();
  auto newGame = s.root().newGame, cont = s.root().Continue;
  s.tap("Continue");
  s.p().ticks(5);
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  EXPECT_EQ(cont->currentFrame(), movie::kButtonNormalFrame);
  // Both buttons keep all their listeners after the refused tap; the newGame tap below depends on
  // that.
  EXPECT_EQ(newGame->listenerCount(), 3u);
  EXPECT_EQ(cont->listenerCount(), 3u);
  EXPECT_TRUE(rt::strictEquals(s.root().contin, false));
  s.tap("newGame");
  EXPECT_EQ(s.rootFrame(), game::GAME_FRAME);
  EXPECT_EQ(s.scoreText(), "0");
}

TEST(MainMenu, ContinueWithSavedGameRemovesTheMenuListenersAndRestoresTheGame) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  writeStore(*device, {{"maxScore", 10}, {"Score", 5}, {"Faza", 6}});
  ProgramSession s(device);
  s.toMenu();
  // Held from before the tap, so that the listener counts can still be read from these same clips
  // once the root is on the game frame.
  auto newGame = s.root().newGame, cont = s.root().Continue;
  s.tap("Continue");
  EXPECT_EQ(s.rootFrame(), game::GAME_FRAME);
  EXPECT_TRUE(rt::strictEquals(s.root().contin, true));
  EXPECT_EQ(newGame->listenerCount(), 0u);
  EXPECT_EQ(cont->listenerCount(), 0u);
  EXPECT_EQ(s.scoreText(), "5");
  EXPECT_EQ(s.bestText(), "10");
  // The sequence is as long as the stored Faza, 6.
  EXPECT_EQ(s.root().vspishki.as<rt::Array>()->length(), 6u);
}

// Each screen is left while its button is still highlighted, with no move off it in between, so
// the normal look at the end cannot come from the pointer leaving the menu button.
TEST(MainMenu, AButtonLeftHighlightedIsNormalOnTheNextVisit) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toNewGame();
  // A mouse click, not a tap: the pointer stays on the button.
  Point at = centreOf("menu");
  // The press comes without a move before it and must bring the highlight by itself.
  s.pointer().press(at.x, at.y);
  EXPECT_EQ(s.root().menu->currentFrame(), movie::kButtonHighlightedFrame);
  s.pointer().release(at.x, at.y);
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  Point ng = centreOf("newGame");
  s.pointer().press(ng.x, ng.y);
  s.pointer().release(ng.x, ng.y);
  EXPECT_EQ(s.rootFrame(), game::GAME_FRAME);
  // Takes the pointer away from where newGame was clicked, so that it does not influence the look
  // of the new screen's button.
  s.pointer().move(1000, 760);
  s.p().ticks(2);
  // Read from the root again, because this is about the button of the second visit.
  EXPECT_EQ(s.root().menu->currentFrame(), movie::kButtonNormalFrame);
}

}  // namespace
}  // namespace game_test
