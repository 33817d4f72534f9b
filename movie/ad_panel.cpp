// The advertisement panel's symbol: one frame holding the close button
// `closeBT`, a plain clip drawing a black box with the word CLOSE in blocky
// red capitals (drawn outlines, not text). The web view is native and not
// part of the movie.
#include <map>
#include <utility>
#include <vector>

#include "movie/characters.hpp"
#include "movie/build_steps.hpp"

namespace movie {

namespace {

using Corner = std::pair<int, int>;  // column, row of a cell corner in the glyph grid

// The outline of one letter: its filled cells of the glyph grid, columns
// [first, last), traced along the edges between filled and empty cells.
// Each cell's edges run clockwise, so the edge two neighbours share runs
// both ways and cancels; what is left joins into closed loops, outer ones
// clockwise and holes (the O's) anticlockwise. Filled as one path, the
// letter has no seams inside its strokes.
std::vector<std::vector<Corner>> letterOutline(std::size_t first, std::size_t last) {
  using namespace layout;
  auto filled = [&](int c, int r) {
    return r >= 0 && r < kCloseGlyphRows && c >= int(first) && c < int(last) && kCloseGlyphs[r][c] == '#';
  };
  // Boundary edges by their start corner; a corner where two cells touch
  // only diagonally starts two.
  std::multimap<Corner, Corner> edges;
  for (int r = 0; r < kCloseGlyphRows; ++r) {
    for (int c = int(first); c < int(last); ++c) {
      if (!filled(c, r)) continue;
      if (!filled(c, r - 1)) edges.insert({{c, r}, {c + 1, r}});
      if (!filled(c + 1, r)) edges.insert({{c + 1, r}, {c + 1, r + 1}});
      if (!filled(c, r + 1)) edges.insert({{c + 1, r + 1}, {c, r + 1}});
      if (!filled(c - 1, r)) edges.insert({{c, r + 1}, {c, r}});
    }
  }
  std::vector<std::vector<Corner>> loops;
  while (!edges.empty()) {
    std::vector<Corner> loop{edges.begin()->first};
    auto edge = edges.begin();
    for (;;) {
      const Corner next = edge->second;
      edges.erase(edge);
      if (next == loop.front()) break;
      loop.push_back(next);
      edge = edges.find(next);
      if (edge == edges.end()) break;  // cannot happen: every corner has as many edges out as in
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

// Each letter of the glyph grid becomes one filled path, stretched over the
// lettering's bounds.
void addLettering(rt::Graphics& g) {
  using namespace layout;
  using Op = rt::PathCommand::Op;
  const auto& area = kCloseLetteringBounds;
  const std::size_t columns = kCloseGlyphs[0].size();
  const double cellW = (area.x1 - area.x0) / double(columns), cellH = (area.y1 - area.y0) / kCloseGlyphRows;
  auto isGap = [](std::size_t c) {
    for (const auto& line : kCloseGlyphs)
      if (line[c] == '#') return false;
    return true;
  };
  for (std::size_t first = 0; first < columns;) {
    if (isGap(first)) {
      ++first;
      continue;
    }
    std::size_t last = first;
    while (last < columns && !isGap(last)) ++last;
    rt::PathItem letter;
    letter.fill = colour(kCloseLettering);
    for (const auto& loop : letterOutline(first, last)) {
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto [c, r] = loop[i];
        letter.commands.push_back({i == 0 ? Op::MoveTo : Op::LineTo, area.x0 + c * cellW, area.y0 + r * cellH});
      }
      letter.commands.push_back({Op::Close});
    }
    g.add(std::move(letter));
    first = last;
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
