#pragma once
// Movie clips: display containers driven by a timeline.
//
// Entering a frame, by playing on or by a goto, does this, in order:
//   1. remove the objects the new frame does not show (an object that both
//      frames show stays the same instance);
//   2. place the objects the new frame adds, constructing their classes,
//      in depth order (each new clip builds its own first frame at once);
//   3. bind every named object of the frame to the field of that name on
//      this clip;
//   4. run this frame's script once, then the first-frame scripts of the
//      clips just placed, in depth order.
// A goto to the frame the clip already shows does nothing but set playing
// or stopped, so it runs no script. A goto from a handler takes effect at
// once, scripts included. Playing clips advance on frame ticks (see
// Player::frameTick).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display_object.hpp"
#include "runtime/field_table.hpp"
#include "runtime/value.hpp"

namespace rt {

class ClipCharacter;
class ClassRegistry;
class Library;

class MovieClip : public Sprite {
 public:
  using Script = std::function<void()>;

  MovieClip() = default;
  std::string className() const override { return "MovieClip"; }

  // Registers frame scripts by 0-based frame index; a later registration
  // for the same index replaces the earlier one.
  void addFrameScript(std::initializer_list<std::pair<int, Script>> scripts);

  int currentFrame() const { return current_; }
  int totalFrames() const;
  std::string currentLabel() const;
  bool isPlaying() const { return playing_; }
  // Whether the next frame tick moves this clip (a clip of one frame stays).
  bool advancesOnTick() const { return playing_ && totalFrames() > 1; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndStop(const Value& frameOrLabel);
  void gotoAndStop(const char* label) { gotoAndStop(std::string(label)); }
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndPlay(const Value& frameOrLabel);
  void gotoAndPlay(const char* label) { gotoAndPlay(std::string(label)); }

  // An object by instance name: the bound field first, then a child.
  std::shared_ptr<DisplayObject> namedObject(const std::string& name) const;

  // The field table of the class; a class with display fields overrides it.
  virtual const FieldTable* displayFields() const { return nullptr; }

  // --- used by the player -------------------------------------------------
  struct PendingScript {
    std::weak_ptr<MovieClip> clip;
    int frame;
  };
  using ScriptQueue = std::vector<PendingScript>;

  void attachTimeline(std::shared_ptr<const ClipCharacter> symbol, const Library& library,
                      const ClassRegistry& classes);
  // Builds frame 1 (for a newly placed clip), queueing its scripts.
  void enterFirstFrame(ScriptQueue& queue);
  // One frame tick's step: the next frame, wrapping to 1.
  void advance(ScriptQueue& queue);
  static void runScripts(ScriptQueue& queue);

 private:
  void gotoFrame(int frame, ScriptQueue& queue);
  int resolve(const Value& frameOrLabel) const;
  int frameOfLabel(const std::string& label) const;
  void runScript(int frame);

  std::shared_ptr<const ClipCharacter> symbol_;
  const Library* library_ = nullptr;
  const ClassRegistry* classes_ = nullptr;
  std::map<int, Script> scripts_;  // by 0-based frame index
  int current_ = 0;                // 0: no frame entered yet
  bool playing_ = true;
};

}  // namespace rt
