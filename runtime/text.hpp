#pragma once
// Texts: static captions (drawn, never a mouse target of their own) and
// text fields whose `text` code can set. Both lay out inside a box with a
// 2-pixel gutter and 2 extra pixels between lines; the renderer does the
// layout with the movie's own fonts. A text field shows its text through
// its box: what does not fit is cut off at the box's edge.
#include <string>

#include "runtime/display_object.hpp"

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  std::string font;  // family name among the movie's registered fonts
  double size = 12;
  Color color;
  TextAlign align = TextAlign::Left;
  double leading = 2;  // extra pixels between lines
};

struct TextBox {
  Rectangle box;  // in the owner's coordinates
  TextFormat format;
  bool multiline = true;
  bool wordWrap = false;
  static constexpr double kGutter = 2;
};

class StaticText : public DisplayObject {
 public:
  StaticText(TextBox layout, std::string text) : layout_(std::move(layout)), text_(std::move(text)) {}
  std::string className() const override { return "StaticText"; }
  const TextBox& layout() const { return layout_; }
  const std::string& text() const { return text_; }
  Rectangle localBounds() const override { return layout_.box; }

 private:
  TextBox layout_;
  std::string text_;
};

class TextField : public InteractiveObject {
 public:
  TextField(TextBox layout, std::string text) : layout_(std::move(layout)), text_(std::move(text)) {}
  std::string className() const override { return "TextField"; }
  const TextBox& layout() const { return layout_; }
  const std::string& text() const { return text_; }
  // Text set by code takes the field's own font, size, colour and alignment.
  void setText(std::string t);
  Rectangle localBounds() const override { return layout_.box; }

 private:
  TextBox layout_;
  std::string text_;
};

}  // namespace rt
