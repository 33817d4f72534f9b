#pragma once
// The display list: objects with a place, a scale and an opacity, held by
// containers at numbered depths (a higher depth is drawn in front).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/event_dispatcher.hpp"
#include "runtime/geometry.hpp"

namespace rt {

class DisplayObjectContainer;
class Stage;
class MovieClip;

class DisplayObject : public EventDispatcher {
 public:
  std::string className() const override { return "DisplayObject"; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  double x() const { return transform_.x; }
  double y() const { return transform_.y; }
  double scaleX() const { return transform_.scaleX; }
  double scaleY() const { return transform_.scaleY; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v);
  void setY(double v);
  void setScaleX(double v);
  void setScaleY(double v);
  void setAlpha(double v);
  void setVisible(bool v);
  const Transform& transform() const { return transform_; }
  void setTransform(const Transform& t);

  DisplayObjectContainer* parent() const { return parent_; }
  // The topmost object below the stage, for an object on the stage; null
  // for an object that is not on the stage.
  DisplayObject* root() const;
  Stage* stage() const;

  // Local to stage coordinates and back.
  Transform concatenatedTransform() const;
  Rectangle stageBounds() const;
  // The area this object draws in its own coordinates (strokes included).
  virtual Rectangle localBounds() const { return {}; }

  // Whether the object itself can be a mouse event's target.
  virtual bool isInteractive() const { return false; }
  // Whether a point in local coordinates falls on what the object draws
  // (a bitmap: its whole rectangle).
  virtual bool hitsLocal(double lx, double ly) const;

  // Dispatch along the display list: capture from the stage down, the
  // target, then (for bubbling events) back up.
  bool dispatchEvent(Event& event) override;

  // Marks the object's current area for redrawing; call before and after a
  // change of what or where it draws.
  void invalidate();

  static std::size_t liveCount();
  DisplayObject();
  ~DisplayObject() override;

 private:
  friend class DisplayObjectContainer;
  std::string name_;
  Transform transform_;
  double alpha_ = 1;
  bool visible_ = true;
  DisplayObjectContainer* parent_ = nullptr;
};

class InteractiveObject : public DisplayObject {
 public:
  std::string className() const override { return "InteractiveObject"; }
  bool isInteractive() const override { return true; }
};

class DisplayObjectContainer : public InteractiveObject {
 public:
  std::string className() const override { return "DisplayObjectContainer"; }

  struct Child {
    int depth;
    std::shared_ptr<DisplayObject> object;
    // Which placement of the timeline made it (0: added by code).
    std::uint64_t placement = 0;
  };

  std::size_t numChildren() const { return children_.size(); }
  std::shared_ptr<DisplayObject> getChildAt(std::size_t index) const;
  std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
  std::shared_ptr<DisplayObject> childAtDepth(int depth) const;
  const std::vector<Child>& children() const { return children_; }

  // Places a child at a depth, replacing whatever stood there.
  void placeAtDepth(int depth, std::shared_ptr<DisplayObject> child, std::uint64_t placement = 0);
  void removeAtDepth(int depth);
  // Adds a child in front of all others.
  void addChild(std::shared_ptr<DisplayObject> child);
  void removeChild(const std::shared_ptr<DisplayObject>& child);

  Rectangle localBounds() const override;
  bool hitsLocal(double lx, double ly) const override;

  ~DisplayObjectContainer() override;

 protected:
  std::vector<Child> children_;  // ordered by depth

 private:
  void detach(DisplayObject& child);
};

class Sprite : public DisplayObjectContainer {
 public:
  std::string className() const override { return "Sprite"; }
};

// Calls fn for the object and everything under it, parents before children,
// back to front.
void forEachInDisplayOrder(DisplayObject& top, const std::function<void(DisplayObject&)>& fn);

}  // namespace rt
