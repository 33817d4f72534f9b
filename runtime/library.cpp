/*
 * Turns library characters into display objects and looks up characters and sounds by name.
 * Shapes, pictures and vector art pass their shared data to each instance, while a clip symbol
 * creates its class through the registry and attaches itself as the timeline. Frame states are
 * computed once, in the ClipCharacter constructor, and read by all its instances. Failed lookups
 * return null, 0 or an empty span.
 */
#include "runtime/library.hpp"


#include "runtime/class_registry.hpp"
#include "runtime/movie_clip.hpp"
#include "runtime/shape.hpp"
#include "runtime/svg_art.hpp"
#include "runtime/diagnostics.hpp"

namespace rt {

std::shared_ptr<DisplayObject> ShapeCharacter::instantiate(const Library&, const ClassRegistry&) const {
  return std::make_shared<Shape>(graphics_);
}

std::shared_ptr<DisplayObject> BitmapCharacter::instantiate(const Library&, const ClassRegistry&) const {
  return std::make_shared<Bitmap>(data_);
}

std::shared_ptr<DisplayObject> StackedBitmapCharacter::instantiate(const Library&, const ClassRegistry&) const {
  return std::make_shared<Bitmap>(layers_);
}

std::shared_ptr<DisplayObject> StaticTextCharacter::instantiate(const Library&, const ClassRegistry&) const {
  return std::make_shared<StaticText>(layout_, text_);
}

std::shared_ptr<DisplayObject> TextFieldCharacter::instantiate(const Library&, const ClassRegistry&) const {
  return std::make_shared<TextField>(layout_, text_);
}

std::shared_ptr<DisplayObject> SvgCharacter::instantiate(const Library&, const ClassRegistry&) const {
  return std::make_shared<SvgArt>(svg_, bounds_);
}

ClipCharacter::ClipCharacter(std::string className, std::vector<FrameDef> frames)
    : className_(std::move(className)), frames_(std::move(frames)) {
  // MovieClip clamps frame numbers to 1..totalFrames(), which needs at least one frame to be a
  // valid range.
  if (frames_.empty()) frames_.emplace_back();
  states_ = computeFrameStates(frames_);
}

std::shared_ptr<MovieClip> ClipCharacter::construct(const Library& library, const ClassRegistry& classes) const {
  std::shared_ptr<MovieClip> clip;
  if (!className_.empty()) {
    clip = classes.createClip(className_);
    if (!clip) diagnostics().say("runtime: no class \"" + className_ + "\" is registered; using a plain MovieClip");
  }
  if (!clip) clip = std::make_shared<MovieClip>();
  // shared_from_this() lets the clip keep its symbol alive, and it requires this character to be
  // owned by a shared_ptr already.
  clip->attachTimeline(shared_from_this(), library, classes);
  return clip;
}

// The clip comes back with no frame entered; MovieClip::gotoFrame() enters the first one after
// placing it.
std::shared_ptr<DisplayObject> ClipCharacter::instantiate(const Library& library, const ClassRegistry& classes) const {
  return construct(library, classes);
}

// Frames count from 1, which frees 0 for a miss: a label at index 2 returns 3. The first of
// several equal labels wins.
int ClipCharacter::frameOfLabel(const std::string& label) const {
  for (std::size_t i = 0; i < frames_.size(); ++i)
    if (frames_[i].label == label) return int(i) + 1;
  return 0;
}

const Character* Library::find(const std::string& id) const {
  auto it = characters_.find(id);
  return it == characters_.end() ? nullptr : it->second.get();
}

// Null means either an unknown id or a character that is not a clip.
std::shared_ptr<const ClipCharacter> Library::clip(const std::string& id) const {
  auto it = characters_.find(id);
  return it == characters_.end() ? nullptr : std::dynamic_pointer_cast<const ClipCharacter>(it->second);
}

// The span only views the bytes given to addSound(), so their owner must outlive its use.
std::span<const std::uint8_t> Library::sound(const std::string& className) const {
  auto it = sounds_.find(className);
  return it == sounds_.end() ? std::span<const std::uint8_t>{} : it->second;
}

}  // namespace rt
