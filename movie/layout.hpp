#pragma once
// Every position, size and colour of the movie, in one place. Numbers are
// exact to a twentieth of a pixel. Positions on the root timeline are stage
// pixels; inside a symbol they are the symbol's own pixels, origin at its
// placement point. Text boxes are given as they lie in the coordinates of
// the timeline that places the text (not relative to the text's own
// placement point), as the drawings were laid out.
#include <array>
#include <string_view>

#include "movie/fonts.hpp"
#include "runtime/geometry.hpp"
#include "runtime/text.hpp"

namespace movie::layout {

// A rectangle by its corners.
struct Corners {
  double x0, y0, x1, y1;
};

struct TextLook {
  const char* font;
  double size;
  unsigned color;
  rt::TextAlign align;
  bool multiline = true;
  bool wordWrap = false;
};

// A text on a timeline: its placement point, its box and its look.
struct TextSpot {
  rt::Transform at;
  rt::Rectangle box;
  TextLook look;
};

// --- colours ------------------------------------------------------------
inline constexpr unsigned kStageColor = 0xffffff;
inline constexpr unsigned kBackdropFill = 0xffffcd;
inline constexpr unsigned kBackdropOutline = 0x8c7e4f;
inline constexpr unsigned kBrown = 0xba774f;          // captions, labels, scores, drawn lettering
inline constexpr unsigned kContinueBrown = 0xb9764e;  // the Continue caption's own shade
inline constexpr unsigned kTan = 0xca935b;            // outlines, the light title
inline constexpr unsigned kDarkRed = 0x7d2a32;        // shadows
inline constexpr unsigned kButtonFill = 0xfeffc2;
inline constexpr unsigned kButtonHighlight = 0xffff95;
inline constexpr unsigned kSplashGrey = 0x4d4d4d;
inline constexpr unsigned kCoverWhite = 0xffffff;
inline constexpr double kCoverOpacity = 2.0 / 255.0;
inline constexpr unsigned kCloseFill = 0x000000;
inline constexpr unsigned kCloseOutline = 0x333333;
inline constexpr unsigned kCloseLettering = 0xff0000;

inline constexpr double kOutlineWidth = 2;

// --- stage ----------------------------------------------------------------
inline constexpr int kStageWidth = 1024;
inline constexpr int kStageHeight = 768;
inline constexpr double kFrameRate = 24;

inline constexpr rt::Transform kOrigin{0, 0, 1, 1};

// --- root frame 1: start-up splash ----------------------------------------
inline const TextSpot kSplashAddress{
    {259.9, 67.8, 1, 1}, {226.45, 65.8, 566.7, 72.35}, {kSplashFont, 54, kSplashGrey, rt::TextAlign::Center}};
inline const TextSpot kSplashLines{
    {270.55, 185.6, 1, 1}, {-51.15, 183.6, 1063.9, 392.7}, {kSplashFont, 50, kSplashGrey, rt::TextAlign::Center}};
// The cover: a 10 x 10 square, scaled up to 960 x 640.
inline constexpr Corners kCoverSquare{0, 0, 10, 10};
inline constexpr rt::Transform kCoverPlacement{0, 0, 96.0022, 63.9993};

// --- root frame 2: loading frame ------------------------------------------
inline constexpr Corners kBackdrop{0.1, 0, 1024.1, 768};
inline constexpr Corners kLoadingPictureBounds{25.75, 45.2, 928.2, 351.75};
// The advertisement panel `ads` comes here and stays for the whole run. It
// moves itself only up and down: shown at its placement's y, hidden so far
// down that its close button lies below the stage.
inline constexpr double kAdPanelX = 34;
inline constexpr double kAdShownY = 128;
inline constexpr double kAdHiddenY = 1000;
inline constexpr rt::Transform kAdPanelPlacement{kAdPanelX, kAdShownY, 1, 1};
// Its web view is a native view over the stage, not part of the movie: a
// strip along the stage's bottom from the panel's x, just under the close
// button. Hidden, it moves right of the stage and keeps loading there.
inline const rt::Rectangle kAdViewportShown{kAdPanelX, 624, 960, 144};
inline const rt::Rectangle kAdViewportHidden{2000, 624, 960, 144};

// --- root frame 3: main menu ----------------------------------------------
inline constexpr Corners kCreditsBounds{481.95, 740.4, 992, 761.65};
inline const TextSpot kMenuBestScore{{532.05, 556.5, 1, 1},
                                     {530.05, 554.5, 307.9, 73.15},
                                     {kScoreFont, 28, kBrown, rt::TextAlign::Left, false, false}};
inline constexpr rt::Transform kNewGamePlacement{78, 300, 1, 1};
inline constexpr rt::Transform kContinuePlacement{618.1, 300, 1, 1};
inline const TextSpot kTitleShadow{
    {180.95, 48.55, 1, 1}, {135.75, 46.55, 778.1, 95.05}, {kCaptionFont, 115, kDarkRed, rt::TextAlign::Center}};
inline const TextSpot kMenuRecordLabel{
    {361.95, 556.75, 1, 1}, {359.95, 554.75, 287.8, 45.45}, {kCaptionFont, 52, kBrown, rt::TextAlign::Left}};
inline const TextSpot kTitle{
    {178.95, 46.5, 1, 1}, {133.75, 44.5, 778.1, 95.05}, {kCaptionFont, 115, kTan, rt::TextAlign::Center}};

// --- root frame 4: game screen --------------------------------------------
inline const TextSpot kScoreField{{189.9, 2.7, 1, 1},
                                  {187.9, 0.7, 247.9, 70.5},
                                  {kScoreFont, 50, kBrown, rt::TextAlign::Left, true, true}};
inline const TextSpot kGameBestScore{{777.7, 2.7, 1, 1},
                                     {775.7, 0.7, 247.85, 70.5},
                                     {kScoreFont, 50, kBrown, rt::TextAlign::Left, true, true}};
inline const TextSpot kScoreLabel{
    {9.95, 10.7, 1, 1}, {7.95, 8.7, 258.6, 71.4}, {kCaptionFont, 85, kBrown, rt::TextAlign::Left}};
inline const TextSpot kGameRecordLabel{
    {502.95, 10.7, 1, 1}, {500.95, 8.7, 318.15, 71.4}, {kCaptionFont, 85, kBrown, rt::TextAlign::Left}};
inline constexpr rt::Transform kCatPlacement{484.1, 186.3, 1, 1};
inline constexpr rt::Transform kLionPlacement{758, 186.3, 1, 1};
inline constexpr rt::Transform kDogPlacement{484.1, 446.2, 1, 1};
inline constexpr rt::Transform kCowPlacement{757.05, 446.2, 1, 1};
inline constexpr rt::Transform kMessageBoxPlacement{22, 246.7, 1, 1};
inline constexpr rt::Transform kMenuButtonPlacement{83.35, 114.25, 0.8, 0.8};

// --- two-frame buttons (button's own pixels) --------------------------------
inline constexpr Corners kButtonBox{0, 0.05, 341.9, 96};
inline constexpr Corners kButtonShadow{2, 2.05, 343.9, 98};
inline constexpr rt::Transform kCaptionLightAt{81.1, 21.2, 1, 1};
inline constexpr rt::Transform kCaptionDarkAt{82.1, 22.2, 1, 1};
inline constexpr double kCaptionSize = 70;

struct ButtonCaption {
  rt::Rectangle lightBox, darkBox;
  unsigned lightColor;
};
inline const ButtonCaption kNewGameCaption{{-20.9, 19.2, 384.1, 59.6}, {-19.9, 20.2, 384.1, 59.6}, kBrown};
inline const ButtonCaption kContinueCaption{{-21.05, 19.2, 386.4, 59.6}, {-20, 20.2, 385.3, 59.6}, kContinueBrown};
inline const ButtonCaption kMenuCaption{{-20.9, 19.2, 384.1, 59.6}, {-19.9, 20.2, 384.1, 59.6}, kBrown};

// --- message box (its own pixels) -------------------------------------------
inline constexpr Corners kTallBorder{0, 0.15, 393.9, 156.1};
inline constexpr Corners kShortBorder{0, 0.15, 393.9, 53.95};
inline const TextLook kMessageLook{kCaptionFont, 45, kBrown, rt::TextAlign::Center};
inline constexpr rt::Transform kMessageAt{2, 8, 1, 1};
inline const rt::Rectangle kInstructionsBox{-24.45, 6, 440.75, 115.3};
inline const rt::Rectangle kMessageBox{-24.55, 6, 442.05, 39.9};

// --- animals ----------------------------------------------------------------
inline constexpr int kAnimalPictureSize = 200;

// --- advertisement panel (panel's and close button's own pixels) ------------
inline constexpr rt::Transform kCloseButtonPlacement{775.7, 454, 1, 1};
inline constexpr Corners kCloseBox{0, 0, 183.95, 40};
inline constexpr Corners kCloseLetteringBounds{37.05, 10.5, 145.35, 29.15};
// The word CLOSE as blocky capitals, five cells square each with one empty
// column between letters; the grid is stretched over the lettering bounds,
// and each letter is filled as one outline.
inline constexpr int kCloseGlyphRows = 5;
inline constexpr std::array<std::string_view, kCloseGlyphRows> kCloseGlyphs{
    ".#### #.... .###. .#### #####",
    "#.... #.... #...# #.... #....",
    "#.... #.... #...# .###. ####.",
    "#.... #.... #...# ....# #....",
    ".#### ##### .###. ####. #####",
};

}  // namespace movie::layout
