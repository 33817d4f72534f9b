/*
 * Maintains the tree of drawn objects, sends events along it and reports changed areas to the
 * stage. Containers own their children through shared pointers, while the link back to the parent
 * is a raw pointer, so placing, detaching and destroying must keep both sides in step. The stage
 * is found by walking those parent links, so invalidate has an effect only while the object is
 * attached. placeAtDepth keeps children sorted with one per depth, and addChild relies on that
 * order.
 */
#include "runtime/display_object.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "runtime/stage.hpp"

namespace rt {
namespace {
// Atomic, so the count stays right when objects are created or destroyed on different threads.
std::atomic<std::size_t> liveDisplayObjects{0};
}

DisplayObject::DisplayObject() { ++liveDisplayObjects; }
DisplayObject::~DisplayObject() { --liveDisplayObjects; }
std::size_t DisplayObject::liveCount() { return liveDisplayObjects.load(); }

void DisplayObject::invalidate() {
  if (Stage* s = stage()) s->addDamage(stageBounds());
}

// The first invalidate measures the area with the old value, the second with the new: moving x
// from 10 to 50 damages both places. An equal value returns early and damages nothing.
#define DORV_SETTER(field, value)   \
  if (field == value) return;       \
  invalidate();                     \
  field = value;                    \
  invalidate();

void DisplayObject::setX(double v) { DORV_SETTER(transform_.x, v) }
void DisplayObject::setY(double v) { DORV_SETTER(transform_.y, v) }
void DisplayObject::setScaleX(double v) { DORV_SETTER(transform_.scaleX, v) }
void DisplayObject::setScaleY(double v) { DORV_SETTER(transform_.scaleY, v) }
void DisplayObject::setAlpha(double v) { DORV_SETTER(alpha_, v) }
void DisplayObject::setVisible(bool v) { DORV_SETTER(visible_, v) }
#undef DORV_SETTER

void DisplayObject::setTransform(const Transform& t) {
  invalidate();
  transform_ = t;
  invalidate();
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // The top of a detached tree is not a Stage, so the cast gives null there.
  return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  if (dynamic_cast<const Stage*>(o)) return const_cast<DisplayObject*>(o);
  while (o->parent_ && !dynamic_cast<const Stage*>(o->parent_)) o = o->parent_;
  // The loop ends either just below the stage or at the top of a detached tree; only in the first
  // case is there still a parent.
  return o->parent_ ? const_cast<DisplayObject*>(o) : nullptr;
}

Transform DisplayObject::concatenatedTransform() const {
  Transform t = transform_;
  for (const DisplayObject* p = parent_; p; p = p->parent_) t = t.then(p->transform_);
  return t;
}

Rectangle DisplayObject::stageBounds() const { return concatenatedTransform().apply(localBounds()); }

bool DisplayObject::hitsLocal(double lx, double ly) const { return localBounds().contains(lx, ly); }

bool DisplayObject::dispatchEvent(Event& event) {
  auto self = std::static_pointer_cast<EventDispatcher>(weak_from_this().lock());
  beginDispatch(event, self);
  // The path is fixed when dispatch begins; handlers that move objects do
  // not change who hears this event.
  std::vector<std::shared_ptr<EventDispatcher>> ancestors;
  // The locked references keep each ancestor alive even if a handler drops it, which requires
  // ancestors to be owned by shared pointers.
  for (DisplayObject* p = parent_; p; p = p->parent_)
    ancestors.push_back(std::static_pointer_cast<EventDispatcher>(p->weak_from_this().lock()));

  // The list runs from the parent up to the top, so capturing walks it in reverse and bubbling
  // walks it forwards.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    setPhase(event, Event::Phase::Capturing, it->get());
    (*it)->invokeListeners(event, true);
  }
  setPhase(event, Event::Phase::AtTarget, this);
  invokeListeners(event, false);
  if (event.bubbles()) {
    for (auto& a : ancestors) {
      setPhase(event, Event::Phase::Bubbling, a.get());
      a->invokeListeners(event, false);
    }
  }
  setPhase(event, Event::Phase::None, nullptr);
  return !event.isDefaultPrevented();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(std::size_t index) const {
  return index < children_.size() ? children_[index].object : nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c.object->name() == name) return c.object;
  return nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::childAtDepth(int depth) const {
  for (auto& c : children_)
    if (c.depth == depth) return c.object;
  return nullptr;
}

void DisplayObjectContainer::detach(DisplayObject& child) {
  // Damage comes first: once parent_ is null the stage cannot be reached and the vacated area
  // would not be redrawn.
  child.invalidate();
  child.parent_ = nullptr;
}

void DisplayObjectContainer::placeAtDepth(int depth, std::shared_ptr<DisplayObject> child, std::uint64_t placement) {
  // The old container may be this one, so removal must precede the search: it shifts children_ and
  // would invalidate pos.
  if (child->parent_) child->parent_->removeChild(child);
  // Finds the first child not below the depth; with children at 1 and 5, a new 3 goes in before 5.
  auto pos = std::lower_bound(children_.begin(), children_.end(), depth,
                              [](const Child& c, int d) { return c.depth < d; });
  if (pos != children_.end() && pos->depth == depth) {
    detach(*pos->object);
    pos->object = child;
    pos->placement = placement;
  } else {
    pos = children_.insert(pos, Child{depth, child, placement});
  }
  child->parent_ = this;
  child->invalidate();
}

void DisplayObjectContainer::removeAtDepth(int depth) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const Child& c) { return c.depth == depth; });
  if (it == children_.end()) return;
  auto keep = it->object;  // outlive the erase
  detach(*keep);
  children_.erase(it);
}

void DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
  // Children at 1 and 7 give 8. The depth is chosen before a child already here is removed, so
  // adding the one at 7 again moves it to 8.
  int depth = children_.empty() ? 0 : children_.back().depth + 1;
  placeAtDepth(depth, std::move(child));
}

void DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
  for (auto& c : children_)
    if (c.object == child) {
      // The erase invalidates the loop's iterators, so the function returns straight after it.
      removeAtDepth(c.depth);
      return;
    }
}

Rectangle DisplayObjectContainer::localBounds() const {
  Rectangle r;
  for (auto& c : children_)
    if (c.object->visible()) r = r.united(c.object->transform().apply(c.object->localBounds()));
  return r;
}

bool DisplayObjectContainer::hitsLocal(double lx, double ly) const {
  for (auto& c : children_) {
    if (!c.object->visible()) continue;
    // Each child needs the container's original point, so the conversion works on copies.
    double cx = lx, cy = ly;
    c.object->transform().invert(cx, cy);
    if (c.object->hitsLocal(cx, cy)) return true;
  }
  return false;
}

DisplayObjectContainer::~DisplayObjectContainer() {
  // A child with another owner can outlive the container and would otherwise keep a dangling
  // parent_.
  for (auto& c : children_) c.object->parent_ = nullptr;
}

void forEachInDisplayOrder(DisplayObject& top, const std::function<void(DisplayObject&)>& fn) {
  // Running fn before the children are read means the walk includes children that fn adds to top
  // itself.
  fn(top);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(&top)) {
    // Copy: fn may change the list.
    auto kids = c->children();
    for (auto& k : kids) forEachInDisplayOrder(*k.object, fn);
  }
}

}  // namespace rt
