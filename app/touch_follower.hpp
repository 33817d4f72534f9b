#pragma once
// Touch events of the stage's widget as the pointer's steps. One finger is
// followed from landing to lifting: a press where it lands, a move as it
// slides, a release where it lifts and then a leave; a touch the system
// takes back is cancelled. Other fingers touching meanwhile are left out.
// Knows nothing of a display, so it runs on hand-made events.
#include <gdk/gdk.h>

#include <vector>

namespace app {

struct PointerStep {
  enum class Kind { Move, Press, Release, Leave, Cancel };
  Kind kind;
  double x = 0, y = 0;  // widget coordinates; unused for Leave and Cancel
  bool operator==(const PointerStep&) const = default;
};

class TouchFollower {
 public:
  std::vector<PointerStep> onTouch(const GdkEventTouch& e);
  bool following() const { return finger_ != nullptr; }

 private:
  GdkEventSequence* finger_ = nullptr;
};

}  // namespace app
