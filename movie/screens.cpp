// The stage and the root timeline: 1 start-up splash, 2 loading frame,
// 3 main menu, 4 game screen. The backdrop (depth 1) and the panel (depth
// 24) come on frame 2 and are never removed, so they stay the same
// instances whatever the game does with frames 3 and 4.
#include "movie/characters.hpp"
#include "movie/frames.hpp"
#include "movie/build_steps.hpp"
#include "movie/pictures.hpp"

namespace movie {

namespace {

void addSplash(rt::Library& library) {
  using namespace layout;
  library.add("splash.address", caption(kSplashAddress, "movra.example\r"));
  library.add("splash.lines",
              caption(kSplashLines, "Гаджеты в стиле Apple:\rМышки\rЧасы\rusb Хабы\rКейсы для HDD\rКолонки\r"));
  // At 2/255 the white is under one percent opaque, so the splash texts at depths 1 and 2 show
  // through the cover at depth 3.
  library.add("movra.cover", std::make_shared<rt::ShapeCharacter>(
                                 rectangle(kCoverSquare, colour(kCoverWhite, kCoverOpacity), std::nullopt)));
  // The shape is wrapped in a one-frame clip, and it is the clip that the root places. Nothing is
  // scaled in here: the size comes from kCoverPlacement, where 10 units times 96.0022 make about
  // 960 pixels.
  library.add("movra", std::make_shared<rt::ClipCharacter>(
                           "", std::vector<rt::FrameDef>{{"", {rt::FrameAction::place(1, "movra.cover")}}}));
}

void addPictures(rt::Library& library) {
  using namespace layout;
  library.add("backdrop", std::make_shared<rt::ShapeCharacter>(
                              rectangle(kBackdrop, colour(kBackdropFill), outline(kBackdropOutline))));
  // The drawing is already in stage pixels, so the root places it at kOrigin. The same bounds
  // serve the substitute box and the character, which keeps the two in agreement.
  library.add("loadingPicture", std::make_shared<rt::SvgCharacter>(
                                    svgDrawing("loading.svg", kLoadingPictureBounds, kBrown), bounds(kLoadingPictureBounds)));
  library.add("credits", std::make_shared<rt::SvgCharacter>(svgDrawing("credits.svg", kCreditsBounds, kBrown),
                                                             bounds(kCreditsBounds)));
}

// The title is two captions with the same words. The dark one lies at depth 14, the light one at
// depth 16 and 2 pixels further left and about 2 up, so the dark edge shows at the lower right. A
// change of wording has to be made in both.
void addMenuTexts(rt::Library& library) {
  using namespace layout;
  library.add("menu.bestScore", textField(kMenuBestScore, "123456"));
  library.add("menu.titleShadow", caption(kTitleShadow, "Дорвелинка\r"));
  library.add("menu.recordLabel", caption(kMenuRecordLabel, "Рекорд:\r"));
  library.add("menu.title", caption(kTitle, "Дорвелинка\r"));
}

void addGameTexts(rt::Library& library) {
  using namespace layout;
  library.add("game.score", textField(kScoreField, "234234"));
  library.add("game.bestScore", textField(kGameBestScore, "234234"));
  library.add("game.scoreLabel", caption(kScoreLabel, "оЧки:\r"));
  library.add("game.recordLabel", caption(kGameRecordLabel, "Рекорд:\r"));
}

// The frames in rootFrames carry no numbers, only their position in the list. Renumbering a
// constant without moving its frame would send the clip to the wrong screen, so the build stops
// here instead.
static_assert(kSplashFrame == 1 && kLoadingFrame == 2 && kMenuFrame == 3 && kGameFrame == 4,
              "the screens in frame order below");
std::vector<rt::FrameDef> rootFrames() {
  using namespace layout;
  using A = rt::FrameAction;
  // Each frame lists only its changes to what the frame before left on the stage. Depth 2 shows
  // how: splash.lines, then loadingPicture, then credits, then game.score. A depth still in use is
  // therefore removed or replaced before something new goes there; frame 4 clears all but 1 and
  // 24. The panel's 24 lies above the highest game depth, 19. Both best-score fields bear the name
  // `max_score`, one on frame 3 and one on frame 4.
  return {
      {"",
       {A::place(1, "splash.address", kSplashAddress.at), A::place(2, "splash.lines", kSplashLines.at),
        A::place(3, "movra", kCoverPlacement, "movra")}},
      {"",
       {A::remove(1), A::remove(2), A::remove(3), A::place(1, "backdrop", kOrigin),
        A::place(2, "loadingPicture", kOrigin), A::place(24, "Symbol4_2", kAdPanelPlacement, "ads")}},
      {"",
       {A::replace(2, "credits"), A::place(3, "menu.bestScore", kMenuBestScore.at, "max_score"),
        A::place(4, "Symbol2_4", kNewGamePlacement, "newGame"),
        A::place(9, "Symbol3_5", kContinuePlacement, "Continue"),
        A::place(14, "menu.titleShadow", kTitleShadow.at), A::place(15, "menu.recordLabel", kMenuRecordLabel.at),
        A::place(16, "menu.title", kTitle.at)}},
      {"",
       {A::remove(2), A::remove(3), A::remove(4), A::remove(9), A::remove(14), A::remove(15), A::remove(16),
        A::place(2, "game.score", kScoreField.at, "n_score"), A::place(3, "Cft_6", kCatPlacement, "cat"),
        A::place(5, "Symbol7_7", kDogPlacement, "dog"), A::place(7, "Symbol8_8", kCowPlacement, "korova"),
        A::place(11, "game.bestScore", kGameBestScore.at, "max_score"),
        A::place(12, "Symbol9_9", kMessageBoxPlacement, "log"),
        A::place(15, "game.scoreLabel", kScoreLabel.at), A::place(16, "game.recordLabel", kGameRecordLabel.at),
        A::place(17, "Symbol6_10", kLionPlacement, "lion"),
        A::place(19, "Symbol4copy_11", kMenuButtonPlacement, "menu")}},
  };
}

}  // namespace

// The root frames refer to characters by id, and some are added only by later build steps:
// Symbol9_9 comes from addMessageBox. The library is complete only once buildMovie has run them
// all.
void addScreens(rt::Library& library) {
  using namespace layout;
  library.setStage({kStageWidth, kStageHeight, kFrameRate, kStageColor});
  addSplash(library);
  addPictures(library);
  addMenuTexts(library);
  addGameTexts(library);
  library.add("MainTimeline", std::make_shared<rt::ClipCharacter>("MainTimeline", rootFrames()));
  library.setRoot("MainTimeline");
}

}  // namespace movie
