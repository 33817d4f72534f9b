#pragma once
// Small builders for the movie's characters, so the frame lists read as
// what they place and the numbers stay in layout.hpp.
#include <memory>
#include <optional>
#include <string>

#include "movie/layout.hpp"
#include "runtime/library.hpp"

namespace movie {

rt::Color colour(unsigned hex, double alpha = 1);
rt::Stroke outline(unsigned hex);

// One rectangle, filled and/or outlined.
rt::Graphics rectangle(const layout::Corners& c, std::optional<rt::Color> fill, std::optional<rt::Stroke> stroke);

// A caption or a text field at `spot`: its box moves into the text's own
// coordinates, since the text is placed at spot.at.
rt::TextBox textBox(const layout::TextSpot& spot);
rt::TextBox textBox(const rt::Transform& at, const rt::Rectangle& box, const layout::TextLook& look);
std::shared_ptr<rt::StaticTextCharacter> caption(const layout::TextSpot& spot, std::string text);
std::shared_ptr<rt::TextFieldCharacter> textField(const layout::TextSpot& spot, std::string placeholder);

// A rectangle given by its corners, as a Rectangle.
rt::Rectangle bounds(const layout::Corners& c);

}  // namespace movie
