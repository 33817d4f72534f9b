// The screens as drawn with the movie's own fonts: pixels sampled where the
// movie's geometry puts its colours, so a wrong position, scale, colour or
// stacking order shows as a wrong pixel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/bitmap.hpp"
#include "movie/fonts.hpp"
#include "movie/layout.hpp"
#include "movie/movie.hpp"
#include "movie/pictures.hpp"
#include "runtime/renderer.hpp"
#include "movie/stand_in_classes.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_player.hpp"

namespace {

constexpr unsigned kBackdrop = 0xffffcd, kBackdropOutline = 0x8c7e4f, kButtonFill = 0xfeffc2,
                   kButtonHighlight = 0xffff95, kShadow = 0x7d2a32, kTan = 0xca935b;

// One drawing of the stage; pixels as 0xRRGGBB (the stage is opaque).
class Picture {
 public:
  Picture(rt::Renderer& renderer, rt::Stage& stage) : surface_(renderer.renderToSurface(stage, 1)) {
    cairo_surface_flush(surface_.get());
  }
  unsigned at(int x, int y) const {
    auto* data = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    return argb & 0xffffff;
  }

 private:
  rt::SurfacePtr surface_;
};

// `a` over `b` covering `share` of the pixel.
unsigned mix(unsigned a, unsigned b, double share) {
  unsigned out = 0;
  for (int shift : {0, 8, 16}) {
    double c = share * ((a >> shift) & 0xff) + (1 - share) * ((b >> shift) & 0xff);
    out |= unsigned(c + 0.5) << shift;
  }
  return out;
}

bool near(unsigned got, unsigned want, int tolerance = 2) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance) return false;
  return true;
}

::testing::AssertionResult colourAt(const Picture& p, int x, int y, unsigned want, int tolerance = 2) {
  unsigned got = p.at(x, y);
  if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
  char buf[96];
  std::snprintf(buf, sizeof buf, "at (%d, %d): #%06x, expected #%06x", x, y, got, want);
  return ::testing::AssertionFailure() << buf;
}

class Screens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { renderer_ = new rt::Renderer(movie::movieFonts()); }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
  }

  Screens() : player(movie::buildMovie(), movie::standInClasses(), store.path()) { player.start(); }
  Picture draw() { return Picture(*renderer_, player.player->stage()); }
  rt::MovieClip& root() { return player.root(); }
  rt::MovieClip& clip(const std::string& name) { return dynamic_cast<rt::MovieClip&>(*root().getChildByName(name)); }
  // The panel's close button would cover parts of the game screen.
  void hidePanel() { clip("ads").setY(1000); }

  static rt::Renderer* renderer_;
  TempDir store;
  TestPlayer player;
};

rt::Renderer* Screens::renderer_ = nullptr;

TEST_F(Screens, BackdropCoversTheStageWithItsOutlineAtTheEdges) {
  EXPECT_TRUE(colourAt(draw(), 1000, 700, 0xffffff));  // the splash has no backdrop
  root().gotoAndStop(movie::kLoadingFrame);
  auto p = draw();
  EXPECT_TRUE(colourAt(p, 500, 700, kBackdrop));
  EXPECT_TRUE(colourAt(p, 0, 384, kBackdropOutline));
  EXPECT_TRUE(colourAt(p, 512, 0, kBackdropOutline));
  EXPECT_TRUE(colourAt(p, 512, 767, kBackdropOutline));
  // The rectangle ends at 1024.1, so its outline covers 0.9 of the last column.
  EXPECT_TRUE(colourAt(p, 1023, 384, mix(kBackdropOutline, kBackdrop, 0.9)));
  EXPECT_TRUE(colourAt(p, 2, 384, kBackdrop));
}

TEST_F(Screens, MenuButtonsFillAndHighlightWithAShadow) {
  root().gotoAndStop(movie::kMenuFrame);
  // New game at (78, 300): inside, on the outline, and where the shadow goes.
  auto normal = draw();
  EXPECT_TRUE(colourAt(normal, 88, 310, kButtonFill));
  EXPECT_TRUE(colourAt(normal, 77, 348, kTan));
  EXPECT_TRUE(colourAt(normal, 421, 348, kBackdrop));
  EXPECT_TRUE(colourAt(normal, 628, 310, kButtonFill));  // Continue

  clip("newGame").gotoAndStop(movie::kButtonHighlightedFrame);
  auto lit = draw();
  EXPECT_TRUE(colourAt(lit, 88, 310, kButtonHighlight));
  EXPECT_TRUE(colourAt(lit, 421, 348, kShadow));  // right
  EXPECT_TRUE(colourAt(lit, 250, 397, kShadow));  // bottom
  EXPECT_TRUE(colourAt(lit, 77, 348, kTan));
  EXPECT_TRUE(colourAt(lit, 628, 310, kButtonFill));  // the other stays

  clip("newGame").gotoAndStop(movie::kButtonNormalFrame);
  auto back = draw();
  EXPECT_TRUE(colourAt(back, 88, 310, kButtonFill));
  EXPECT_TRUE(colourAt(back, 421, 348, kBackdrop));
  EXPECT_TRUE(colourAt(back, 250, 397, kBackdrop));
}

TEST_F(Screens, TitleLightCopyLiesOverItsDarkShadow) {
  root().gotoAndStop(movie::kMenuFrame);
  auto p = draw();
  struct Extent {
    int count = 0, maxX = -1, maxY = -1;
  } light, dark;
  for (int y = 40; y < 150; ++y)
    for (int x = 130; x < 915; ++x) {
      Extent* e = near(p.at(x, y), kTan, 8) ? &light : near(p.at(x, y), kShadow, 8) ? &dark : nullptr;
      if (!e) continue;
      ++e->count;
      e->maxX = std::max(e->maxX, x);
      e->maxY = std::max(e->maxY, y);
    }
  EXPECT_GT(light.count, 2000);
  EXPECT_GT(dark.count, 300);
  EXPECT_LT(dark.count, light.count);  // only a band of the shadow shows
  EXPECT_NEAR(dark.maxX - light.maxX, 2, 1);
  EXPECT_NEAR(dark.maxY - light.maxY, 2, 1);
}

TEST_F(Screens, MessageBoxDrawsTallThenShortBorder) {
  root().gotoAndStop(movie::kGameFrame);
  hidePanel();
  // The box at (22, 246.7): left edge, right edge, tall bottom, short bottom.
  auto tall = draw();
  EXPECT_TRUE(colourAt(tall, 22, 330, kTan));
  EXPECT_TRUE(colourAt(tall, 415, 380, kTan));
  EXPECT_TRUE(colourAt(tall, 200, 402, kTan));
  EXPECT_TRUE(colourAt(tall, 200, 300, kBackdrop));

  clip("log").gotoAndStop(movie::kLossLabel);
  auto shortBox = draw();
  EXPECT_TRUE(colourAt(shortBox, 200, 300, kTan));
  EXPECT_TRUE(colourAt(shortBox, 200, 402, kBackdrop));
  EXPECT_TRUE(colourAt(shortBox, 22, 330, kBackdrop));

  clip("log").gotoAndStop(movie::kInstructionsFrame);
  EXPECT_TRUE(colourAt(draw(), 200, 402, kTan));
}

TEST_F(Screens, AnimalsStandInTheirGridSquares) {
  root().gotoAndStop(movie::kGameFrame);
  hidePanel();
  auto p = draw();
  struct Square {
    const char* animal;
    int left, top;  // the stage pixel that shows the picture's pixel (0, 0)
  };
  // Placed at 484.1/758 (cow 757.05) across and 186.3/446.2 down; without
  // smoothing each stage pixel shows the picture pixel under its centre.
  const Square squares[] = {{"cat", 484, 186}, {"lion", 758, 186}, {"dog", 484, 446}, {"cow", 757, 446}};
  for (const auto& s : squares) {
    SCOPED_TRACE(s.animal);
    auto picture = movie::animalPicture(s.animal, "neutral");
    int compared = 0;
    for (int py = 20; py < 180; py += 7)
      for (int px = 20; px < 180; px += 7) {
        std::uint32_t argb = picture->pixel(px, py);
        if ((argb >> 24) != 0xff) continue;
        ++compared;
        ASSERT_TRUE(colourAt(p, s.left + px, s.top + py, argb & 0xffffff, 1)) << "picture pixel " << px << "," << py;
      }
    EXPECT_GT(compared, 100);
    EXPECT_TRUE(colourAt(p, s.left - 3, s.top + 100, kBackdrop));
  }
}

TEST_F(Screens, MenuButtonIsDrawnAtFourFifths) {
  root().gotoAndStop(movie::kGameFrame);
  auto p = draw();
  // Its box runs from (83.35, 114.29) to (356.87, 191.05).
  int right = 0, bottom = 0;
  for (int x = 300; x < 440; ++x)
    if (!near(p.at(x, 150), kBackdrop, 4)) right = x;
  for (int y = 150; y < 240; ++y)
    if (!near(p.at(200, y), kBackdrop, 4)) bottom = y;
  EXPECT_NEAR(right, 356.87, 1.5);
  EXPECT_NEAR(bottom, 191.05, 1.5);
  EXPECT_TRUE(colourAt(p, 100, 130, kButtonFill));
}

TEST_F(Screens, NoBestScoreReadsInTheScoreFont) {
  root().gotoAndStop(movie::kMenuFrame);
  dynamic_cast<rt::TextField&>(*root().getChildByName("max_score")).setText("Нет");
  auto p = draw();
  int inked = 0;
  for (int y = 556; y < 600; ++y)
    for (int x = 532; x < 600; ++x) inked += near(p.at(x, y), 0xba774f, 24);
  EXPECT_GT(inked, 60);
}

// The store's address on the splash stays inside its text box: 54 px in the
// splash font, box from x 226.45 to 793.15, y 65.8 to 138.15.
TEST_F(Screens, SplashAddressStaysInsideItsBox) {
  auto p = draw();
  int left = 1024, right = -1, inked = 0;
  for (int y = 60; y < 150; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (near(p.at(x, y), 0xffffff, 24)) continue;
      ++inked;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_GT(inked, 500);
  EXPECT_GE(left, 226);
  EXPECT_LE(right, 793);
}

// The close button's CLOSE: each letter is filled as one outline, so a
// pixel wholly inside a stroke is plain red, with no darker seam where two
// pieces of a letter would meet, and a pixel wholly between strokes is the
// box's black.
TEST_F(Screens, CloseLetteringIsPlainRedInsideItsStrokes) {
  root().gotoAndStop(4);
  auto p = draw();
  // The lettering's bounds inside the button, which stands at (809.7, 582)
  // on the stage while the panel is shown.
  const double x0 = 809.7 + 37.05, y0 = 582 + 10.5, x1 = 809.7 + 145.35, y1 = 582 + 29.15;
  const auto& glyphs = movie::layout::kCloseGlyphs;
  const double cellW = (x1 - x0) / double(glyphs[0].size()), cellH = (y1 - y0) / double(glyphs.size());
  auto filled = [&](double x, double y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    return glyphs[std::size_t((y - y0) / cellH)][std::size_t((x - x0) / cellW)] == '#';
  };
  int red = 0, black = 0;
  for (int y = int(y0); y <= int(y1); ++y)
    for (int x = int(x0); x <= int(x1); ++x) {
      // Cells are wider than a pixel, so a pixel's four corners tell whether
      // it lies wholly inside or wholly outside the ink.
      int corners = 0;
      for (double dx : {0.01, 0.99})
        for (double dy : {0.01, 0.99}) corners += filled(x + dx, y + dy);
      if (corners == 4) {
        ++red;
        ASSERT_TRUE(colourAt(p, x, y, 0xff0000, 1));
      } else if (corners == 0 && x > x0 && x + 1 < x1 && y > y0 && y + 1 < y1) {
        ++black;
        ASSERT_TRUE(colourAt(p, x, y, 0x000000, 1));
      }
    }
  EXPECT_GT(red, 300);
  EXPECT_GT(black, 300);
}

}  // namespace
