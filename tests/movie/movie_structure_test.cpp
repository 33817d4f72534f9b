// The movie as the game sees it: what each root frame holds at which depth,
// under which name and class, where; which objects survive a change of
// screen; and the inner frames of the buttons, the message box and the
// animals. Played on stand-in classes that stop on their first frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/bitmap.hpp"
#include "movie/layout.hpp"
#include "movie/movie.hpp"
#include "movie/pictures.hpp"
#include "runtime/shape.hpp"
#include "movie/stand_in_classes.hpp"
#include "runtime/svg_art.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_player.hpp"
#include "runtime/text.hpp"

namespace {

// Tolerance for placements and scales: wide enough for floating-point rounding of values like
// 270.55, far too narrow for a shifted object to pass.
constexpr double kExact = 1e-9;

// The cast is tried before className(), so vector art is reported as "SvgArt" whatever class name
// it carries. Everything else reports its own class name, which is how clips such as Symbol2_4 are
// told from a plain MovieClip.
std::string kindOf(const rt::DisplayObject& o) {
  if (dynamic_cast<const rt::SvgArt*>(&o)) return "SvgArt";
  return o.className();
}

// One expected entry of a clip's display list, in the coordinates of the clip that holds it. The
// scale defaults to 1, so only the splash cover and the small menu button spell it out.
struct Placed {
  int depth;
  std::string kind;
  std::string name;
  double x, y, scaleX = 1, scaleY = 1;
};

// Compares by index, so `expected` must be listed in the order of the clip's children, lowest
// depth first. The size assertion protects the indexing below, but it leaves only this helper: the
// calling test carries on after a mismatch.
void expectChildren(const rt::DisplayObjectContainer& clip, const std::vector<Placed>& expected) {
  const auto& children = clip.children();
  ASSERT_EQ(children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE("depth " + std::to_string(e.depth));
    const auto& o = *children[i].object;
    EXPECT_EQ(children[i].depth, e.depth);
    EXPECT_EQ(kindOf(o), e.kind);
    EXPECT_EQ(o.name(), e.name);
    EXPECT_NEAR(o.x(), e.x, kExact);
    EXPECT_NEAR(o.y(), e.y, kExact);
    EXPECT_NEAR(o.scaleX(), e.scaleX, kExact);
    EXPECT_NEAR(o.scaleY(), e.scaleY, kExact);
  }
}

// Compares origin and size, not corners. Callers who know the right and bottom edges therefore
// write the size as a difference, such as 928.2 - 25.75.
void expectRect(const rt::Rectangle& got, const rt::Rectangle& want, double tolerance = 1e-6) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

// The hex value has no alpha, so full opacity is demanded separately.
void expectColour(const rt::Color& got, unsigned hex) {
  auto want = rt::Color::rgb(hex);
  EXPECT_NEAR(got.r, want.r, 1e-9);
  EXPECT_NEAR(got.g, want.g, 1e-9);
  EXPECT_NEAR(got.b, want.b, 1e-9);
  EXPECT_NEAR(got.a, 1, 1e-9);
}

// The rectangle that a shape's paths, from `first` up to `last`, run along.
rt::Rectangle pathOf(const rt::DisplayObject& shape, std::size_t first = 0, std::size_t last = SIZE_MAX) {
  // The cast is to a reference, so an object that is not a Shape throws and fails the test instead
  // of being read as an empty path.
  const auto& items = dynamic_cast<const rt::Shape&>(shape).graphics().items();
  // The limits start inside out so that the first point replaces all four. If no point is found,
  // the width and height come out as -2e9, which matches no expected rectangle.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (std::size_t i = first; i < items.size() && i < last; ++i) {
    for (const auto& c : items[i].commands) {
      // Close only runs back to where its subpath began, a point already counted, so its own
      // coordinates must not widen the rectangle.
      if (c.op == rt::PathCommand::Op::Close) continue;
      x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
  }
  // This measures the path itself, without the stroke's width, and in the shape's own coordinates,
  // before any placement or scale of its parents.
  return {x0, y0, x1 - x0, y1 - y0};
}

// A missing item or an item without a stroke gives false, so callers need not check the count
// first. The width must be exactly 2; the stroke's alpha is not looked at.
bool hasStroke(const rt::DisplayObject& shape, std::size_t item, unsigned hex) {
  const auto& items = dynamic_cast<const rt::Shape&>(shape).graphics().items();
  if (item >= items.size() || !items[item].stroke) return false;
  auto want = rt::Color::rgb(hex);
  const auto& s = *items[item].stroke;
  return s.width == 2 && std::abs(s.color.r - want.r) < 1e-9 && std::abs(s.color.g - want.g) < 1e-9 &&
         std::abs(s.color.b - want.b) < 1e-9;
}

// googletest builds a new fixture for each test, so every test begins with a freshly started
// player on the splash, root frame 1, and no test sees the frame changes of another.
class MovieStructure : public ::testing::Test {
 protected:
  MovieStructure() : library(movie::buildMovie()), player(library, movie::standInClasses(), store.path()) {
    player.start();
  }
  rt::MovieClip& root() { return player.root(); }
  // The depth must be occupied on the current root frame, as the result is dereferenced unchecked.
  // The reference does not keep the object alive, so fetch it again after a change of frame.
  rt::DisplayObject& at(int depth) { return *root().childAtDepth(depth); }
  // Finds only what the current root frame holds, so go to the right frame first. A name that
  // belongs to something other than a clip makes the cast throw.
  rt::MovieClip& clip(const std::string& name) {
    return dynamic_cast<rt::MovieClip&>(*root().getChildByName(name));
  }

  // Members are built in the order declared here, and the player's constructor takes both the
  // library and the store's path. Moving `player` above either of them would hand it something not
  // yet constructed.
  TempDir store;
  std::shared_ptr<const rt::Library> library;
  TestPlayer player;
};

TEST_F(MovieStructure, StageAndRootTimeline) {
  const auto& stage = library->stage();
  EXPECT_EQ(stage.width, 1024);
  EXPECT_EQ(stage.height, 768);
  EXPECT_EQ(stage.frameRate, 24);
  EXPECT_EQ(stage.color, 0xffffffu);
  EXPECT_EQ(root().className(), "MainTimeline");
  EXPECT_EQ(root().totalFrames(), 4);
  // The root's frames carry no labels, so screens are reached by number; the message box is the
  // clip whose frames are reached by label.
  for (const auto& frame : library->clip(library->root())->frames()) EXPECT_EQ(frame.label, "");
}

TEST_F(MovieStructure, EachRootFrameHoldsItsObjects) {
  const Placed backdrop{1, "Shape", "", 0, 0};
  const Placed panel{24, "Symbol4_2", "ads", movie::layout::kAdPanelX, movie::layout::kAdShownY};
  // The outer index is the root frame minus one. Depths need not be consecutive, but they must
  // rise within each frame.
  const std::vector<std::vector<Placed>> frames{
      {{1, "StaticText", "", 259.9, 67.8},
       {2, "StaticText", "", 270.55, 185.6},
       {3, "MovieClip", "movra", 0, 0, 96.0022, 63.9993}},
      {backdrop, {2, "SvgArt", "", 0, 0}, panel},
      {backdrop,
       {2, "SvgArt", "", 0, 0},
       {3, "TextField", "max_score", 532.05, 556.5},
       {4, "Symbol2_4", "newGame", 78, 300},
       {9, "Symbol3_5", "Continue", 618.1, 300},
       {14, "StaticText", "", 180.95, 48.55},
       {15, "StaticText", "", 361.95, 556.75},
       {16, "StaticText", "", 178.95, 46.5},
       panel},
      {backdrop,
       {2, "TextField", "n_score", 189.9, 2.7},
       {3, "Cft_6", "cat", 484.1, 186.3},
       {5, "Symbol7_7", "dog", 484.1, 446.2},
       {7, "Symbol8_8", "korova", 757.05, 446.2},
       {11, "TextField", "max_score", 777.7, 2.7},
       {12, "Symbol9_9", "log", 22, 246.7},
       {15, "StaticText", "", 9.95, 10.7},
       {16, "StaticText", "", 502.95, 10.7},
       {17, "Symbol6_10", "lion", 758, 186.3},
       {19, "Symbol4copy_11", "menu", 83.35, 114.25, 0.8, 0.8},
       panel},
  };
  // This pass only goes forwards, 1 to 4; the jump back to the menu after it covers removing and
  // restoring objects in the other direction.
  for (int f = 1; f <= 4; ++f) {
    SCOPED_TRACE("root frame " + std::to_string(f));
    root().gotoAndStop(f);
    expectChildren(root(), frames[f - 1]);
  }
  // Back from the game screen, the menu is exactly as on its first visit.
  root().gotoAndStop(movie::kMenuFrame);
  expectChildren(root(), frames[2]);
}

// Both frames have an unnamed SvgArt at depth 2 placed at (0, 0), so the table of placements
// cannot tell them apart. Their bounds can: a picture left over from the loading screen would fail
// the second check.
TEST_F(MovieStructure, LoadingPictureAndCreditsShareDepthTwo) {
  root().gotoAndStop(movie::kLoadingFrame);
  expectRect(at(2).stageBounds(), {25.75, 45.2, 928.2 - 25.75, 351.75 - 45.2});
  root().gotoAndStop(movie::kMenuFrame);
  expectRect(at(2).stageBounds(), {481.95, 740.4, 992 - 481.95, 761.65 - 740.4});
}

TEST_F(MovieStructure, BackdropAndPanelStayTheSameInstancesAcrossScreens) {
  root().gotoAndStop(movie::kLoadingFrame);
  auto backdrop = root().childAtDepth(1);
  auto panel = root().childAtDepth(24);
  root().gotoAndStop(movie::kMenuFrame);
  // Holding this pointer keeps the first button alive, so a later button cannot be given the same
  // address and the inequality below cannot fail by chance.
  auto firstNewGame = root().getChildByName("newGame");
  // Starting from the menu, this crosses between the menu and the game four times, twice each way.
  for (int f : {4, 3, 4, 3}) {
    root().gotoAndStop(f);
    EXPECT_EQ(root().childAtDepth(1), backdrop);
    EXPECT_EQ(root().childAtDepth(24), panel);
  }
  // Everything else on a screen is made anew on each visit.
  EXPECT_NE(root().getChildByName("newGame"), firstNewGame);
  // The backdrop covers the stage, its outline centred on the edge.
  expectRect(pathOf(*backdrop), {0.1, 0, 1024, 768});
}

struct TextCase {
  int frame, depth;
  std::optional<std::string> text;  // none: left to the movie
  std::string font;
  double size;
  unsigned color;
  rt::TextAlign align;
  bool multiline, wordWrap;
  // In stage coordinates, and not equal to the placement in the frame table. The box begins 2
  // pixels above the placed point, and for left-aligned text also 2 to its left: max_score at
  // (532.05, 556.5) has its box at (530.05, 554.5).
  rt::Rectangle stageBox;
};

TEST_F(MovieStructure, TextsCarryTheirWordsBoxesAndFonts) {
  using A = rt::TextAlign;
  const std::string caption = "Dorvelinka Caption", score = "Dorvelinka Score", splash = "Dorvelinka Splash";
  // The title appears twice on frame 3: the dark copy at depth 14 lies 2 pixels right and 2.05
  // down from the light copy at depth 16, which covers most of it. The trailing \r belongs to the
  // static texts and is compared too.
  const TextCase cases[] = {
      {1, 1, std::nullopt, splash, 54, 0x4d4d4d, A::Center, true, false, {226.45, 65.8, 566.7, 72.35}},
      {1, 2, "Гаджеты в стиле Apple:\rМышки\rЧасы\rusb Хабы\rКейсы для HDD\rКолонки\r", splash, 50, 0x4d4d4d,
       A::Center, true, false, {-51.15, 183.6, 1063.9, 392.7}},
      {3, 3, "123456", score, 28, 0xba774f, A::Left, false, false, {530.05, 554.5, 307.9, 73.15}},
      {3, 14, "Дорвелинка\r", caption, 115, 0x7d2a32, A::Center, true, false, {135.75, 46.55, 778.1, 95.05}},
      {3, 15, "Рекорд:\r", caption, 52, 0xba774f, A::Left, true, false, {359.95, 554.75, 287.8, 45.45}},
      {3, 16, "Дорвелинка\r", caption, 115, 0xca935b, A::Center, true, false, {133.75, 44.5, 778.1, 95.05}},
      {4, 2, "234234", score, 50, 0xba774f, A::Left, true, true, {187.9, 0.7, 247.9, 70.5}},
      {4, 11, "234234", score, 50, 0xba774f, A::Left, true, true, {775.7, 0.7, 247.85, 70.5}},
      {4, 15, "оЧки:\r", caption, 85, 0xba774f, A::Left, true, false, {7.95, 8.7, 258.6, 71.4}},
      {4, 16, "Рекорд:\r", caption, 85, 0xba774f, A::Left, true, false, {500.95, 8.7, 318.15, 71.4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " depth " + std::to_string(c.depth));
    root().gotoAndStop(c.frame);
    auto& o = at(c.depth);
    // The layout is read through whichever of the two text classes the object is. Any other object
    // leaves this null, and the assertion below ends the test before it is dereferenced.
    const rt::TextBox* layout = nullptr;
    std::string text;
    if (auto* s = dynamic_cast<rt::StaticText*>(&o)) {
      layout = &s->layout();
      text = s->text();
    } else if (auto* f = dynamic_cast<rt::TextField*>(&o)) {
      layout = &f->layout();
      text = f->text();
    }
    ASSERT_NE(layout, nullptr);
    // Only the words are skipped when none are given; font, size, colour and box are still
    // checked.
    if (c.text) {
      EXPECT_EQ(text, *c.text);
    }
    EXPECT_EQ(layout->format.font, c.font);
    EXPECT_EQ(layout->format.size, c.size);
    expectColour(layout->format.color, c.color);
    EXPECT_EQ(layout->format.align, c.align);
    EXPECT_EQ(layout->multiline, c.multiline);
    EXPECT_EQ(layout->wordWrap, c.wordWrap);
    expectRect(o.stageBounds(), c.stageBox);
  }
}

TEST_F(MovieStructure, SplashCoverIsAnAllButInvisibleSheetOverTheTexts) {
  auto& cover = clip("movra");
  EXPECT_EQ(cover.totalFrames(), 1);
  // The clip is placed with scales 96.0022 and 63.9993, so these bounds mean the square inside is
  // 10 by 10 units.
  expectRect(cover.stageBounds(), {0, 0, 960.022, 639.993});
  auto& square = dynamic_cast<rt::Shape&>(*cover.childAtDepth(1));
  ASSERT_EQ(square.graphics().items().size(), 1u);
  const auto& fill = *square.graphics().items()[0].fill;
  EXPECT_NEAR(fill.a, 2.0 / 255, 1e-12);
  // With channels that go up to 1, a sum of 3 means all three are full: the sheet is white.
  EXPECT_EQ(fill.r + fill.g + fill.b, 3);
  // It lies in front of every line of both splash texts (centred on
  // x 509.6 and 480.8, one line of 54 px, then six of 50 px).
  const std::shared_ptr<rt::DisplayObject> coverObject = root().getChildByName("movra");
  // The hit must report the clip itself, not the shape inside it, and must count even though the
  // fill is almost transparent.
  EXPECT_EQ(player.player->pointer().hitTest(509.6, 100), coverObject);
  for (int line = 0; line < 6; ++line)
    EXPECT_EQ(player.player->pointer().hitTest(480.8, 215 + 60 * line), coverObject) << "line " << line;
}

TEST_F(MovieStructure, PanelHoldsOnlyTheCloseButton) {
  root().gotoAndStop(movie::kLoadingFrame);
  auto& panel = clip("ads");
  expectChildren(panel, {{1, "MovieClip", "closeBT", 775.7, 454}});
  auto& button = dynamic_cast<rt::MovieClip&>(*panel.childAtDepth(1));
  // The box first, then the lettering over it.
  const auto& look = *button.childAtDepth(1);
  // Item 0 is measured alone and then everything from item 1 on, so the lettering may consist of
  // any number of paths.
  expectRect(pathOf(look, 0, 1), {0, 0, 183.95, 40});
  EXPECT_TRUE(hasStroke(look, 0, 0x333333));
  expectRect(pathOf(look, 1), {37.05, 10.5, 145.35 - 37.05, 29.15 - 10.5});
}

struct ButtonCase {
  int rootFrame;
  std::string name, caption;
};

TEST_F(MovieStructure, ButtonsSwapBoxAndShadowButKeepTheirLightCaption) {
  const ButtonCase cases[] = {
      {movie::kMenuFrame, "newGame", "Новая игра\r"},
      {movie::kMenuFrame, "Continue", "Продолжить\r"},
      {movie::kGameFrame, "menu", "Меню\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root().gotoAndStop(c.rootFrame);
    auto& button = clip(c.name);
    EXPECT_EQ(button.totalFrames(), 2);
    EXPECT_EQ(button.currentFrame(), movie::kButtonNormalFrame);
    expectChildren(button, {{1, "Shape", "", 0, 0}, {4, "StaticText", "", 81.1, 21.2}});
    // Kept to check identity, not just likeness: the caption at depth 4 must be the same object
    // through both frame changes, while the box moves between depths 1 and 2.
    auto light = button.childAtDepth(4);
    EXPECT_EQ(dynamic_cast<rt::StaticText&>(*light).text(), c.caption);
    // These are the button's own coordinates, so the same numbers hold for the menu button, which
    // the root shows at 0.8 scale.
    expectRect(pathOf(*button.childAtDepth(1)), {0, 0.05, 341.9, 95.95});

    button.gotoAndStop(movie::kButtonHighlightedFrame);
    expectChildren(button, {{2, "Shape", "", 0, 0}, {3, "StaticText", "", 82.1, 22.2}, {4, "StaticText", "", 81.1, 21.2}});
    EXPECT_EQ(button.childAtDepth(4), light);
    EXPECT_EQ(dynamic_cast<rt::StaticText&>(*button.childAtDepth(3)).text(), c.caption);
    // The dark outline 2 pixels out, then the lighter box over it.
    const auto& highlighted = *button.childAtDepth(2);
    // `last` is exclusive, so each call picks a single item. Item 0 must be the dark one, as the
    // lighter box has to be drawn over it.
    expectRect(pathOf(highlighted, 0, 1), {2, 2.05, 341.9, 95.95});
    expectRect(pathOf(highlighted, 1, 2), {0, 0.05, 341.9, 95.95});
    EXPECT_TRUE(hasStroke(highlighted, 0, 0x7d2a32));
    EXPECT_TRUE(hasStroke(highlighted, 1, 0xca935b));

    button.gotoAndStop(movie::kButtonNormalFrame);
    expectChildren(button, {{1, "Shape", "", 0, 0}, {4, "StaticText", "", 81.1, 21.2}});
    EXPECT_EQ(button.childAtDepth(4), light);
  }
}

TEST_F(MovieStructure, MessageBoxShowsOneMessagePerLabel) {
  root().gotoAndStop(movie::kGameFrame);
  auto& box = clip("log");
  EXPECT_EQ(box.totalFrames(), 5);
  const std::string instructions = "Запоминай зверюшек,\rа затем нажимай на \nних.\r";
  // Both helpers look the object up again on every call, because a change of frame may put a
  // different one at the same depth.
  auto textOf = [&] { return dynamic_cast<rt::StaticText&>(*box.childAtDepth(2)).text(); };
  auto borderOf = [&] { return pathOf(*box.childAtDepth(1)); };
  const rt::Rectangle tall{0, 0.15, 393.9, 155.95}, shortBorder{0, 0.15, 393.9, 53.8};

  // Checked before the box is sent anywhere, so this also shows that it rests on its instructions
  // when the game screen opens.
  EXPECT_EQ(textOf(), instructions);
  expectRect(borderOf(), tall);
  struct Message {
    std::string label;
    int frame;
    std::string text;
  };
  const Message messages[] = {{movie::kCorrectLabel, 2, "Верно!\r"},
                              {movie::kLossLabel, 3, "Не верно =(\r"},
                              {movie::kNewLevelLabel, 4, "Новый уровень!\r"},
                              {movie::kNewBestLabel, 5, "Новый рекорд!\r"}};
  std::shared_ptr<rt::DisplayObject> firstShortBorder;
  for (const auto& m : messages) {
    SCOPED_TRACE(m.label);
    box.gotoAndStop(m.label);
    EXPECT_EQ(box.currentFrame(), m.frame);
    EXPECT_EQ(box.currentLabel(), m.label);
    expectChildren(box, {{1, "Shape", "", 0, 0}, {2, "StaticText", "", 2, 8}});
    EXPECT_EQ(textOf(), m.text);
    expectRect(borderOf(), shortBorder);
    // The first labelled frame supplies the border; the later ones must show that same object, so
    // the short border lives on from frame 2 to 5 while the text changes.
    if (!firstShortBorder) firstShortBorder = box.childAtDepth(1);
    EXPECT_EQ(box.childAtDepth(1), firstShortBorder);
  }
  // The loop only moved forwards and ended on frame 5. From there this goes back to 3, on to 4,
  // and finally back to 1, where the tall border must return.
  box.gotoAndStop(movie::kLossLabel);
  box.gotoAndStop(movie::kNewLevelLabel);
  EXPECT_EQ(textOf(), "Новый уровень!\r");
  box.gotoAndStop(movie::kInstructionsFrame);
  EXPECT_EQ(textOf(), instructions);
  expectRect(borderOf(), tall);
}

// The values index `lookNames` and `pictures` in the animals test, so their order must match: N is
// 0, E is 1, M is 2.
enum Look { N, E, M };  // neutral, eyes shut, mouth open

struct AnimalCase {
  std::string name, picture;
  std::vector<Look> frames;  // the picture on each frame
};

// Spells out run lengths, one entry per frame: {{1, N}, {2, E}} becomes N, E, E.
std::vector<Look> runs(std::initializer_list<std::pair<int, Look>> r) {
  std::vector<Look> out;
  for (auto [count, look] : r) out.insert(out.end(), count, look);
  return out;
}

TEST_F(MovieStructure, AnimalsShowTheirPicturesFrameByFrame) {
  root().gotoAndStop(movie::kGameFrame);
  // The run lengths add up to each clip's frame count: 18 for the cat, 38 for the lion, 18 for the
  // dog. The dog's runs put its open mouth on frames 4-6 and 10-13, which the voice timing test
  // also relies on.
  const AnimalCase cases[] = {
      {"cat", "cat", runs({{6, N}, {4, E}, {3, M}, {5, N}})},
      {"lion", "lion",
       runs({{1, N}, {12, M}, {5, E}, {3, M}, {3, E}, {6, M}, {2, E}, {2, M}, {2, E}, {2, M}})},
      {"dog", "dog", runs({{1, N}, {2, E}, {3, M}, {3, E}, {4, M}, {5, N}})},
  };
  const char* lookNames[] = {"neutral", "eyes_shut", "mouth_open"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& animal = clip(c.name);
    // Must stop the test on a mismatch, since the frame number indexes `c.frames` below.
    ASSERT_EQ(animal.totalFrames(), int(c.frames.size()));
    std::vector<std::shared_ptr<const rt::BitmapData>> pictures;
    for (auto* look : lookNames) pictures.push_back(movie::animalPicture(c.picture, look));
    for (int f = 1; f <= animal.totalFrames(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      animal.gotoAndStop(f);
      expectChildren(animal, {{1, "Bitmap", "", 0, 0}});
      auto& shown = dynamic_cast<rt::Bitmap&>(*animal.childAtDepth(1));
      ASSERT_EQ(shown.layers().size(), 1u);
      EXPECT_EQ(shown.bitmapData().pixels(), pictures[c.frames[f - 1]]->pixels());
    }
  }
  // The pictures differ, so the comparisons above tell them apart.
  auto a = movie::animalPicture("cat", "neutral"), b = movie::animalPicture("cat", "mouth_open");
  EXPECT_EQ(a->width(), 200);
  EXPECT_EQ(a->height(), 200);
  EXPECT_NE(a->pixels(), b->pixels());
}

TEST_F(MovieStructure, CowStacksItsThreePicturesFromFrameTwo) {
  root().gotoAndStop(movie::kGameFrame);
  auto& cow = clip("korova");
  ASSERT_EQ(cow.totalFrames(), movie::kCowLastFrame);
  expectChildren(cow, {{1, "Bitmap", "", 0, 0}});
  EXPECT_EQ(dynamic_cast<rt::Bitmap&>(*cow.childAtDepth(1)).bitmapData().pixels(),
            movie::animalPicture("cow", "neutral")->pixels());
  // Frame 1 has a single picture at depth 1; from frame 2 that depth is empty and one bitmap with
  // three layers sits at depth 3. Samples at the start, middle and end of the run stand for the
  // rest.
  for (int f : {2, 3, 20, movie::kCowLastFrame}) {
    SCOPED_TRACE("frame " + std::to_string(f));
    cow.gotoAndStop(f);
    expectChildren(cow, {{3, "Bitmap", "", 0, 0}});
    const auto& layers = dynamic_cast<rt::Bitmap&>(*cow.childAtDepth(3)).layers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->pixels(), movie::animalPicture("cow", "neutral")->pixels());
    EXPECT_EQ(layers[1]->pixels(), movie::animalPicture("cow", "eyes_shut")->pixels());
    EXPECT_EQ(layers[2]->pixels(), movie::animalPicture("cow", "mouth_open")->pixels());
  }
  // Going back must remove the stacked bitmap as well as restore the single one.
  cow.gotoAndStop(1);
  expectChildren(cow, {{1, "Bitmap", "", 0, 0}});
}

TEST_F(MovieStructure, AnAnimalsWholeSquareTakesTaps) {
  root().gotoAndStop(movie::kGameFrame);
  auto& pointer = player.player->pointer();
  // Transparent corners of the top-left and bottom-right squares.
  EXPECT_EQ(pointer.hitTest(484.1 + 1, 186.3 + 1), root().getChildByName("cat"));
  EXPECT_EQ(pointer.hitTest(757.05 + 199, 446.2 + 199), root().getChildByName("korova"));
  // The lion's square starts at (758, 186.3) and is 200 on a side, so it ends at (958, 386.3);
  // this point is one pixel inside that corner.
  EXPECT_EQ(pointer.hitTest(958 - 1, 386.3 - 1), root().getChildByName("lion"));
}

TEST_F(MovieStructure, EveryVoiceIsBoundToItsClass) {
  for (const char* voice : {"z_cat", "z_lion", "z_dog", "z_korova"}) EXPECT_FALSE(library->sound(voice).empty()) << voice;
  // Compares where the data starts, not its contents: two names bound to the same sound would give
  // equal addresses.
  EXPECT_NE(library->sound("z_lion").data(), library->sound("z_korova").data());
}

}  // namespace
