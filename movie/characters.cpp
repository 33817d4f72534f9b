/*
 * Turns the plain numbers of layout.hpp into runtime colours, shapes and texts; caption and
 * textField share one textBox path, so the move into local coordinates happens in a single place.
 */
#include "movie/characters.hpp"

namespace movie {

rt::Color colour(unsigned hex, double alpha) { return rt::Color::rgb(hex, alpha); }

rt::Stroke outline(unsigned hex) { return rt::Stroke{layout::kOutlineWidth, colour(hex)}; }

rt::Graphics rectangle(const layout::Corners& c, std::optional<rt::Color> fill, std::optional<rt::Stroke> stroke) {
  rt::Graphics g;
  g.rect(c.x0, c.y0, c.x1, c.y1, fill, stroke);
  return g;
}

rt::TextBox textBox(const rt::Transform& at, const rt::Rectangle& box, const layout::TextLook& look) {
  rt::TextBox t;
  // Only the offset is taken off, not the scale, which is enough while texts are placed at scale
  // 1. For kTitle, 133.75 - 178.95 gives a local x of -45.2.
  t.box = rt::Rectangle{box.x - at.x, box.y - at.y, box.width, box.height};
  t.format.font = look.font;
  t.format.size = look.size;
  t.format.color = colour(look.color);
  t.format.align = look.align;
  t.multiline = look.multiline;
  t.wordWrap = look.wordWrap;
  return t;
}

rt::TextBox textBox(const layout::TextSpot& spot) { return textBox(spot.at, spot.box, spot.look); }

std::shared_ptr<rt::StaticTextCharacter> caption(const layout::TextSpot& spot, std::string text) {
  return std::make_shared<rt::StaticTextCharacter>(textBox(spot), std::move(text));
}

std::shared_ptr<rt::TextFieldCharacter> textField(const layout::TextSpot& spot, std::string placeholder) {
  return std::make_shared<rt::TextFieldCharacter>(textBox(spot), std::move(placeholder));
}

// Corners become origin and size: 25.75 to 928.2 across gives a width of 902.45.
rt::Rectangle bounds(const layout::Corners& c) { return {c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0}; }

}  // namespace movie
