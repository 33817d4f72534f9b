#pragma once
// The movie's pictures from the embedded assets. A missing or broken file
// is reported once on stderr and stands in as something of the right size,
// so the movie still plays.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/bitmap.hpp"
#include "movie/layout.hpp"

namespace movie {

// animals/<animal>_<look>.png, 200 x 200; a transparent square when missing.
std::shared_ptr<const rt::BitmapData> animalPicture(const std::string& animal, const std::string& look);

// An SVG drawing in stage pixels; when missing, a plain box of its colour
// over `bounds`.
std::vector<std::uint8_t> svgDrawing(const std::string& path, const layout::Corners& bounds, unsigned color);

}  // namespace movie
