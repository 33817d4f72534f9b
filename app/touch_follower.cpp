#include "app/touch_follower.hpp"

namespace app {

std::vector<PointerStep> TouchFollower::onTouch(const GdkEventTouch& e) {
  using K = PointerStep::Kind;
  switch (e.type) {
    case GDK_TOUCH_BEGIN:
      // A second finger while the first is down is no touch of its own.
      if (finger_) return {};
      finger_ = e.sequence;
      return {{K::Press, e.x, e.y}};
    case GDK_TOUCH_UPDATE:
      if (!finger_ || e.sequence != finger_) return {};
      return {{K::Move, e.x, e.y}};
    case GDK_TOUCH_END:
      if (!finger_ || e.sequence != finger_) return {};
      finger_ = nullptr;
      return {{K::Release, e.x, e.y}, {K::Leave}};
    case GDK_TOUCH_CANCEL:
      if (!finger_ || e.sequence != finger_) return {};
      finger_ = nullptr;
      return {{K::Cancel}};
    default:
      return {};
  }
}

}  // namespace app
