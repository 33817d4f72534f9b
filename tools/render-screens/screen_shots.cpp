/*
 * Builds the list of pictures as recipes, so nothing is drawn or moved while the list is made.
 * Each entry pairs a file name with a function that, when the caller runs it, sends the root to a
 * frame and then poses named clips on that frame. The pictures of the "log" clip are added in a
 * loop, their file names derived from its labels.
 */
#include "tools/render-screens/screen_shots.hpp"

#include <memory>

#include "movie/movie.hpp"

namespace render_screens {

namespace {

// The cast is to a reference, so a child that is not a movie clip throws std::bad_cast.
rt::MovieClip& child(rt::MovieClip& root, const std::string& name) {
  return dynamic_cast<rt::MovieClip&>(*root.getChildByName(name));
}

// Root frame, then each named clip sent to a frame (number or label).
ScreenShot shot(std::string name, int rootFrame, std::vector<std::pair<std::string, rt::Value>> clips = {}) {
  // The function outlives this call, so it keeps its own copies of the frame and the clip list.
  return {std::move(name), [rootFrame, clips](rt::MovieClip& root) {
            // The root moves first, because the clips are then looked up among that frame's
            // children.
            root.gotoAndStop(rootFrame);
            for (const auto& [clip, frame] : clips) child(root, clip).gotoAndStop(frame);
          }};
}

}  // namespace

std::vector<ScreenShot> allScreenShots() {
  using movie::kGameFrame, movie::kLoadingFrame, movie::kMenuFrame, movie::kSplashFrame;
  const rt::Value highlighted(std::int64_t(2));
  std::vector<ScreenShot> shots{
      shot("1-splash", kSplashFrame),
      shot("2-loading", kLoadingFrame),
      shot("3-menu", kMenuFrame),
      shot("3-menu-newGame-highlighted", kMenuFrame, {{"newGame", highlighted}}),
      shot("3-menu-Continue-highlighted", kMenuFrame, {{"Continue", highlighted}}),
      shot("4-game", kGameFrame),
      shot("4-game-menu-highlighted", kGameFrame, {{"menu", highlighted}}),
      // The animals' other pictures, all four at once; the cow has only its
      // stacked picture besides the neutral one.
      shot("4-game-animals-eyes-shut", kGameFrame,
           {{"cat", rt::Value(std::int64_t(7))},
            {"lion", rt::Value(std::int64_t(14))},
            {"dog", rt::Value(std::int64_t(2))},
            {"korova", rt::Value(std::int64_t(2))}}),
      shot("4-game-animals-mouth-open", kGameFrame,
           {{"cat", rt::Value(std::int64_t(11))},
            {"lion", rt::Value(std::int64_t(2))},
            {"dog", rt::Value(std::int64_t(4))},
            {"korova", rt::Value(std::int64_t(2))}}),
  };
  for (const char* label : {movie::kCorrectLabel, movie::kLossLabel, movie::kNewLevelLabel, movie::kNewBestLabel}) {
    std::string name = std::string("4-game-log-") + label;
    // Makes the label fit for a file name: "Oh no!" would become "Oh-no-", and the next loop drops
    // the trailing dash.
    for (char& c : name)
      if (c == ' ' || c == '!') c = '-';
    while (name.back() == '-') name.pop_back();
    // The clip gets the label unchanged, as only the file name was altered.
    shots.push_back(shot(name, kGameFrame, {{"log", rt::Value(std::string(label))}}));
  }
  return shots;
}

}  // namespace render_screens
