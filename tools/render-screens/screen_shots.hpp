#pragma once
// The pictures render-screens makes: each a name and how to bring the
// movie into that state, starting from a root timeline just sent to its
// loading frame (so every screen's objects are new).
#include <functional>
#include <string>
#include <vector>

#include "runtime/movie_clip.hpp"

namespace render_screens {

struct ScreenShot {
  std::string name;  // file name without ".png"
  std::function<void(rt::MovieClip& root)> setUp;
};

std::vector<ScreenShot> allScreenShots();

}  // namespace render_screens
