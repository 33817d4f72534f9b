// The advertisement panel's symbol: one frame holding the close button
// `closeBT`, a plain clip drawing a black box with the word CLOSE in blocky
// red capitals (drawn rectangles, not text). The web view is native and not
// part of the movie.
#include "characters.hpp"
#include "movie_parts.hpp"

namespace movie {

namespace {

// Each horizontal run of filled cells in the glyph grid becomes one
// rectangle, stretched over the lettering's bounds.
void addLettering(rt::Graphics& g) {
  using namespace layout;
  const auto& area = kCloseLetteringBounds;
  const double columns = double(kCloseGlyphs[0].size());
  const double cellW = (area.x1 - area.x0) / columns, cellH = (area.y1 - area.y0) / kCloseGlyphRows;
  for (int row = 0; row < kCloseGlyphRows; ++row) {
    const std::string_view line = kCloseGlyphs[row];
    for (std::size_t c = 0; c < line.size();) {
      if (line[c] != '#') {
        ++c;
        continue;
      }
      std::size_t end = c;
      while (end < line.size() && line[end] == '#') ++end;
      g.rect(area.x0 + c * cellW, area.y0 + row * cellH, area.x0 + end * cellW, area.y0 + (row + 1) * cellH,
             colour(kCloseLettering), std::nullopt);
      c = end;
    }
  }
}

}  // namespace

void addAdPanel(rt::Library& library) {
  using namespace layout;
  rt::Graphics button = rectangle(kCloseBox, colour(kCloseFill), outline(kCloseOutline));
  addLettering(button);
  library.add("closeBT.look", std::make_shared<rt::ShapeCharacter>(std::move(button)));
  library.add("closeBT", std::make_shared<rt::ClipCharacter>(
                             "", std::vector<rt::FrameDef>{{"", {rt::FrameAction::place(1, "closeBT.look")}}}));
  library.add("Symbol4_2",
              std::make_shared<rt::ClipCharacter>(
                  "Symbol4_2", std::vector<rt::FrameDef>{
                                   {"", {rt::FrameAction::place(1, "closeBT", kCloseButtonPlacement, "closeBT")}}}));
}

}  // namespace movie
