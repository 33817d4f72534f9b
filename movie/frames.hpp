#pragma once
// The frames that code sends the movie's clips to, by number or label: the
// root's screens, the buttons' two looks, the message box's answers, and
// each animal's last frame, whose script ends a showing. The movie is built
// from these and the game, the panel and the tests go by them, so each is
// written here and nowhere else.
namespace movie {

// Root frames; none carries a label.
inline constexpr int kSplashFrame = 1;
inline constexpr int kLoadingFrame = 2;
inline constexpr int kMenuFrame = 3;
inline constexpr int kGameFrame = 4;

// The two looks of every button (New game, Continue, Menu).
inline constexpr int kButtonNormalFrame = 1;
inline constexpr int kButtonHighlightedFrame = 2;

// The message box `log`: the instructions on frame 1, then one labelled
// frame for each answer to a tap, in this order.
inline constexpr int kInstructionsFrame = 1;
inline constexpr const char* kCorrectLabel = "True!";
inline constexpr const char* kLossLabel = "Loss";
inline constexpr const char* kNewLevelLabel = "New level!";
inline constexpr const char* kNewBestLabel = "New max score";

// An animal rests on frame 1 and plays its animation from there once; its
// last frame is also its number of frames.
inline constexpr int kAnimalRestFrame = 1;
inline constexpr int kCatLastFrame = 18;
inline constexpr int kLionLastFrame = 38;
inline constexpr int kDogLastFrame = 18;
inline constexpr int kCowLastFrame = 39;

}  // namespace movie
