/*
 * Fetches pictures and drawings from the embedded files, with a substitute and a report when that
 * fails. A PNG is decoded here, so a broken one is caught too. SVG bytes are copied out unparsed,
 * so only an absent or empty file brings the plain box.
 */
#include "movie/pictures.hpp"

#include <cstdio>

#include "cmake/embedded_files.hpp"
#include "runtime/diagnostics.hpp"

namespace movie {

std::shared_ptr<const rt::BitmapData> animalPicture(const std::string& animal, const std::string& look) {
  const std::string path = "animals/" + animal + "_" + look + ".png";
  if (auto bytes = embedded::find(path); !bytes.empty()) {
    if (auto picture = rt::BitmapData::fromPng(bytes)) return picture;
    rt::diagnostics().say("movie: " + std::string(path) + " is not a PNG picture; using a transparent square");
  } else {
    rt::diagnostics().say("movie: no picture " + std::string(path) + "; using a transparent square");
  }
  const int size = layout::kAnimalPictureSize;
  // Zero pixels are the transparent ones; 200 x 200 makes 40000 of them.
  return std::make_shared<rt::BitmapData>(size, size, std::vector<std::uint32_t>(std::size_t(size) * size, 0));
}

std::vector<std::uint8_t> svgDrawing(const std::string& path, const layout::Corners& bounds, unsigned color) {
  if (auto bytes = embedded::find(path); !bytes.empty()) return {bytes.begin(), bytes.end()};
  rt::diagnostics().say("movie: no drawing " + std::string(path) + "; using a plain box");
  char svg[400];
  int n = std::snprintf(svg, sizeof svg,
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">"
                        "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#%06x\"/></svg>",
                        layout::kStageWidth, layout::kStageHeight, bounds.x0, bounds.y0, bounds.x1 - bounds.x0,
                        bounds.y1 - bounds.y0, color);
  // n leaves out the closing zero, so the vector holds the text alone. It is also the untruncated
  // length, so a longer template must still fit in svg.
  return {svg, svg + n};
}

}  // namespace movie
