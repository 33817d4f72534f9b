/*
 * Moves a clip along its timeline and runs the frame scripts that come due. Gotos and ticks both
 * lead to gotoFrame(), which compares the children with the precomputed state of the target frame,
 * removes and places objects, and queues scripts instead of calling them. runScripts() works
 * through that queue afterwards, so scripts run against a finished frame. attachTimeline() must
 * come before the first frame is entered: without a symbol the clip counts as a single frame with
 * no objects to place.
 */
#include "runtime/movie_clip.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "runtime/class_registry.hpp"
#include "runtime/library.hpp"
#include "runtime/diagnostics.hpp"

namespace rt {

void MovieClip::addFrameScript(std::initializer_list<std::pair<int, Script>> scripts) {
  for (auto& [index, script] : scripts) {
    // Passing an empty function removes the script at that index.
    if (script) scripts_[index] = script;
    else scripts_.erase(index);
  }
}

int MovieClip::totalFrames() const { return symbol_ ? int(symbol_->frames().size()) : 1; }

std::string MovieClip::currentLabel() const {
  if (!symbol_) return {};
  // A label holds until the next one: with labels on frames 1 and 10, frame 7 reports the label of
  // frame 1.
  for (int f = current_; f >= 1; --f)
    if (!symbol_->frames()[f - 1].label.empty()) return symbol_->frames()[f - 1].label;
  return {};
}

int MovieClip::frameOfLabel(const std::string& label) const { return symbol_ ? symbol_->frameOfLabel(label) : 0; }

int MovieClip::resolve(const Value& frameOrLabel) const {
  if (frameOrLabel.isString()) {
    // A string that converts to a number is taken as a frame number; labels are searched only when
    // the conversion gives NaN.
    double n = frameOrLabel.toNumber();
    if (!std::isnan(n)) return numberToInt(n);
    int f = frameOfLabel(frameOrLabel.asString());
    if (f == 0)
      diagnostics().say("runtime: frame label \"" + frameOrLabel.asString() + "\" not found in " + className());
    return f;
  }
  return numberToInt(frameOrLabel.toNumber());
}

void MovieClip::gotoAndStop(int frame) {
  // Set before the scripts run, so that a play() or stop() inside them has the last word.
  playing_ = false;
  ScriptQueue q;
  gotoFrame(frame, q);
  runScripts(q);
}
void MovieClip::gotoAndPlay(int frame) {
  playing_ = true;
  ScriptQueue q;
  gotoFrame(frame, q);
  runScripts(q);
}
void MovieClip::gotoAndStop(const std::string& label) { gotoAndStop(Value(label)); }
void MovieClip::gotoAndPlay(const std::string& label) { gotoAndPlay(Value(label)); }
void MovieClip::gotoAndStop(const Value& v) {
  int f = resolve(v);
  // A label that was not found resolves to 0, and the call then changes neither the frame nor the
  // playing state.
  if (f == 0) return;
  gotoAndStop(f);
}
void MovieClip::gotoAndPlay(const Value& v) {
  int f = resolve(v);
  if (f == 0) return;
  gotoAndPlay(f);
}

std::shared_ptr<DisplayObject> MovieClip::namedObject(const std::string& name) const {
  if (const FieldTable* t = displayFields(); t && t->has(name)) return t->get(*this, name);
  return getChildByName(name);
}

void MovieClip::attachTimeline(std::shared_ptr<const ClipCharacter> symbol, const Library& library,
                               const ClassRegistry& classes) {
  symbol_ = std::move(symbol);
  // Library and registry are held as plain pointers, so both must outlive the clip's use of them.
  library_ = &library;
  classes_ = &classes;
}

void MovieClip::enterFirstFrame(ScriptQueue& queue) { gotoFrame(1, queue); }

void MovieClip::advance(ScriptQueue& queue) {
  if (totalFrames() <= 1) return;  // a one-frame clip stays
  // After frame 10 of 10 comes frame 1.
  gotoFrame(current_ >= totalFrames() ? 1 : current_ + 1, queue);
}

void MovieClip::gotoFrame(int frame, ScriptQueue& queue) {
  // Clamping comes before the comparison below: in a 10-frame clip, frame 99 means 10, which
  // changes nothing if 10 is already showing.
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == current_) return;
  current_ = frame;
  // Queued before any child is built, which puts this clip's script ahead of its children's.
  if (scripts_.count(frame - 1))
    queue.push_back({std::static_pointer_cast<MovieClip>(shared_from_this()), frame});
  if (!symbol_) return;

  const FrameState& want = symbol_->states()[frame - 1];
  // Depth alone is not enough: a different placement at the same depth is another object and
  // replaces the old one.
  auto wanted = [&](int depth, std::uint64_t placement) {
    return std::any_of(want.begin(), want.end(),
                       [&](const DepthState& s) { return s.depth == depth && s.placement == placement; });
  };
  // 1. Remove what the new frame does not show (objects added by code stay).
  std::vector<int> gone;
  // Depths are collected first because removal changes children_, which this loop is walking.
  for (auto& c : children_)
    if (c.placement != 0 && !wanted(c.depth, c.placement)) gone.push_back(c.depth);
  for (int d : gone) removeAtDepth(d);

  // 2. Place what it adds, in depth order.
  for (const DepthState& s : want) {
    auto existing = std::find_if(children_.begin(), children_.end(), [&](const Child& c) { return c.depth == s.depth; });
    // An object carried over is left untouched, so a nested clip keeps its current frame.
    if (existing != children_.end() && existing->placement == s.placement) continue;
    const FrameAction& a = *s.action;
    const Character* character = library_->find(a.character);
    if (!character) {
      // A missing character costs only its own placement; the rest of the frame is still built.
      diagnostics().say("runtime: no character \"" + a.character + "\" in the library");
      continue;
    }
    std::shared_ptr<DisplayObject> obj = character->instantiate(*library_, *classes_);
    if (!obj) continue;
    obj->setName(a.name);
    obj->setTransform(s.transform);
    placeAtDepth(s.depth, obj, s.placement);
    // A new clip builds its first frame now; its scripts queue after ours.
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(obj)) clip->enterFirstFrame(queue);
  }

  // 3. Bind named objects of this frame to our fields.
  if (const FieldTable* fields = displayFields()) {
    // Covers objects carried over as well as new ones, so every entry to a frame binds its named
    // objects again.
    for (const DepthState& s : want) {
      if (s.action->name.empty()) continue;
      if (auto obj = childAtDepth(s.depth)) fields->bind(*this, s.action->name, obj);
    }
  }
}

void MovieClip::runScript(int frame) {
  auto it = scripts_.find(frame - 1);
  if (it == scripts_.end()) return;
  Script script = it->second;  // the script may replace itself
  // A script's failure is reported and the queue goes on. Only exceptions derived from
  // std::exception are caught here.
  try {
    script();
  } catch (const std::exception& e) {
    diagnostics().say("runtime: error in a frame script of " + className() + " frame " + std::to_string(frame) + ": " +
                      e.what());
  }
}

void MovieClip::runScripts(ScriptQueue& queue) {
  // Scripts may queue more (through gotos, which run their own at once).
  for (std::size_t i = 0; i < queue.size(); ++i) {
    auto clip = queue[i].clip.lock();
    // Skips clips that are gone or have moved on. If an earlier script sent a clip from frame 3 to
    // 7, that goto already ran the script of 7, and the entry for 3 is stale.
    if (!clip || clip->current_ != queue[i].frame) continue;
    clip->runScript(queue[i].frame);
  }
  queue.clear();
}

}  // namespace rt
