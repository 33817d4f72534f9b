#include "movie/pictures.hpp"

#include <cstdio>
#include <iostream>

#include "cmake/embedded_files.hpp"

namespace movie {

std::shared_ptr<const rt::BitmapData> animalPicture(const std::string& animal, const std::string& look) {
  const std::string path = "animals/" + animal + "_" + look + ".png";
  if (auto bytes = embedded::find(path); !bytes.empty()) {
    if (auto picture = rt::BitmapData::fromPng(bytes)) return picture;
    std::cerr << "movie: " << path << " is not a PNG picture; using a transparent square\n";
  } else {
    std::cerr << "movie: no picture " << path << "; using a transparent square\n";
  }
  const int size = layout::kAnimalPictureSize;
  return std::make_shared<rt::BitmapData>(size, size, std::vector<std::uint32_t>(std::size_t(size) * size, 0));
}

std::vector<std::uint8_t> svgDrawing(const std::string& path, const layout::Corners& bounds, unsigned color) {
  if (auto bytes = embedded::find(path); !bytes.empty()) return {bytes.begin(), bytes.end()};
  std::cerr << "movie: no drawing " << path << "; using a plain box\n";
  char svg[400];
  int n = std::snprintf(svg, sizeof svg,
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">"
                        "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#%06x\"/></svg>",
                        layout::kStageWidth, layout::kStageHeight, bounds.x0, bounds.y0, bounds.x1 - bounds.x0,
                        bounds.y1 - bounds.y0, color);
  return {svg, svg + n};
}

}  // namespace movie
