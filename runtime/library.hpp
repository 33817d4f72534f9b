#pragma once
// The movie's library: every character (shape, picture, text, vector art,
// clip symbol) under an id, the sounds bound to classes, and which symbol
// is the root timeline.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/bitmap.hpp"
#include "runtime/graphics.hpp"
#include "runtime/text.hpp"
#include "runtime/timeline.hpp"

namespace rt {

class ClassRegistry;
class Library;
class MovieClip;

class Character {
 public:
  virtual ~Character() = default;
  // A new instance of the character, as placing it on a frame makes one.
  virtual std::shared_ptr<DisplayObject> instantiate(const Library& library, const ClassRegistry& classes) const = 0;
};

class ShapeCharacter : public Character {
 public:
  explicit ShapeCharacter(Graphics g) : graphics_(std::make_shared<const Graphics>(std::move(g))) {}
  std::shared_ptr<DisplayObject> instantiate(const Library&, const ClassRegistry&) const override;

 private:
  std::shared_ptr<const Graphics> graphics_;
};

class BitmapCharacter : public Character {
 public:
  explicit BitmapCharacter(std::shared_ptr<const BitmapData> data) : data_(std::move(data)) {}
  std::shared_ptr<DisplayObject> instantiate(const Library&, const ClassRegistry&) const override;

 private:
  std::shared_ptr<const BitmapData> data_;
};

// Several pictures stacked in one object, bottom first.
class StackedBitmapCharacter : public Character {
 public:
  explicit StackedBitmapCharacter(std::vector<std::shared_ptr<const BitmapData>> layers) : layers_(std::move(layers)) {}
  std::shared_ptr<DisplayObject> instantiate(const Library&, const ClassRegistry&) const override;

 private:
  std::vector<std::shared_ptr<const BitmapData>> layers_;
};

class StaticTextCharacter : public Character {
 public:
  StaticTextCharacter(TextBox layout, std::string text) : layout_(std::move(layout)), text_(std::move(text)) {}
  std::shared_ptr<DisplayObject> instantiate(const Library&, const ClassRegistry&) const override;
  const TextBox& layout() const { return layout_; }
  const std::string& text() const { return text_; }

 private:
  TextBox layout_;
  std::string text_;
};

class TextFieldCharacter : public Character {
 public:
  TextFieldCharacter(TextBox layout, std::string initialText) : layout_(std::move(layout)), text_(std::move(initialText)) {}
  std::shared_ptr<DisplayObject> instantiate(const Library&, const ClassRegistry&) const override;
  const TextBox& layout() const { return layout_; }

 private:
  TextBox layout_;
  std::string text_;
};

class SvgCharacter : public Character {
 public:
  SvgCharacter(std::span<const std::uint8_t> svg, Rectangle bounds)
      : svg_(std::make_shared<const std::vector<std::uint8_t>>(svg.begin(), svg.end())), bounds_(bounds) {}
  std::shared_ptr<DisplayObject> instantiate(const Library&, const ClassRegistry&) const override;

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> svg_;
  Rectangle bounds_;
};

// A clip symbol: its timeline and the class it is bound to (empty: a plain
// MovieClip).
class ClipCharacter : public Character, public std::enable_shared_from_this<ClipCharacter> {
 public:
  ClipCharacter(std::string className, std::vector<FrameDef> frames);
  std::shared_ptr<DisplayObject> instantiate(const Library& library, const ClassRegistry& classes) const override;
  // Makes the clip instance for this symbol without entering a frame.
  std::shared_ptr<MovieClip> construct(const Library& library, const ClassRegistry& classes) const;

  const std::string& className() const { return className_; }
  const std::vector<FrameDef>& frames() const { return frames_; }
  const std::vector<FrameState>& states() const { return states_; }
  int frameOfLabel(const std::string& label) const;  // 0: no such label

 private:
  std::string className_;
  std::vector<FrameDef> frames_;
  std::vector<FrameState> states_;
};

struct StageProperties {
  int width = 550, height = 400;
  double frameRate = 24;
  unsigned color = 0xffffff;
};

class Library {
 public:
  void setStage(StageProperties p) { stage_ = p; }
  const StageProperties& stage() const { return stage_; }

  void add(const std::string& id, std::shared_ptr<const Character> c) { characters_[id] = std::move(c); }
  const Character* find(const std::string& id) const;
  std::shared_ptr<const ClipCharacter> clip(const std::string& id) const;

  // Sounds, by the name of the class they are bound to.
  void addSound(const std::string& className, std::span<const std::uint8_t> mp3) { sounds_[className] = mp3; }
  std::span<const std::uint8_t> sound(const std::string& className) const;

  void setRoot(std::string clipId) { root_ = std::move(clipId); }
  const std::string& root() const { return root_; }

 private:
  std::map<std::string, std::shared_ptr<const Character>> characters_;
  std::map<std::string, std::span<const std::uint8_t>> sounds_;
  std::string root_;
  StageProperties stage_;
};

}  // namespace rt
