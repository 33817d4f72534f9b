// The letterbox: the stage scaled uniformly into the window, centred, bars
// on the sides it does not fill; pointer positions back to the stage, and
// damaged stage areas out to whole widget pixels.
#include "app/letterbox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

constexpr double kStageW = 1024, kStageH = 768;

struct FitCase {
  const char* name;
  double widgetW, widgetH;
  double scale, offsetX, offsetY;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, ScalesUniformlyAndCentresWithBars) {
  const FitCase& c = GetParam();
  const app::Letterbox box(c.widgetW, c.widgetH, kStageW, kStageH);
  EXPECT_DOUBLE_EQ(box.scale(), c.scale);
  EXPECT_DOUBLE_EQ(box.offsetX(), c.offsetX);
  EXPECT_DOUBLE_EQ(box.offsetY(), c.offsetY);

  // The stage fills the widget along one side, and the bars on the other
  // are equal.
  const rt::Rectangle area = box.stageArea();
  EXPECT_TRUE(std::abs(area.width - c.widgetW) < 1e-9 || std::abs(area.height - c.widgetH) < 1e-9);
  EXPECT_NEAR(area.x * 2 + area.width, c.widgetW, 1e-9);
  EXPECT_NEAR(area.y * 2 + area.height, c.widgetH, 1e-9);

  // The stage area's corners are the stage's corners.
  double sx, sy;
  box.widgetToStage(area.x, area.y, sx, sy);
  EXPECT_NEAR(sx, 0, 1e-9);
  EXPECT_NEAR(sy, 0, 1e-9);
  box.widgetToStage(area.right(), area.bottom(), sx, sy);
  EXPECT_NEAR(sx, kStageW, 1e-9);
  EXPECT_NEAR(sy, kStageH, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    App, LetterboxFit,
    ::testing::Values(FitCase{"StartSize", 1024, 768, 1, 0, 0},
                      FitCase{"Narrower", 800, 768, 800.0 / 1024, 0, (768 - 600) / 2.0},
                      FitCase{"Wider", 2048, 768, 1, 512, 0},
                      FitCase{"Taller", 1024, 1000, 1, 0, 116},
                      FitCase{"HalfSize", 512, 384, 0.5, 0, 0},
                      FitCase{"OddPixels", 1025, 769, 1025.0 / 1024, 0, (769 - 768 * 1025.0 / 1024) / 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, APointerOnABarLiesOutsideTheStage) {
  const app::Letterbox box(1200, 768, kStageW, kStageH);  // bars of 88 at left and right
  double sx, sy;
  box.widgetToStage(10, 300, sx, sy);
  EXPECT_LT(sx, 0);
  box.widgetToStage(1190, 300, sx, sy);
  EXPECT_GT(sx, kStageW);
  box.widgetToStage(88 + 512, 384, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 512);
  EXPECT_DOUBLE_EQ(sy, 384);
}

TEST(Letterbox, AnEmptyWidgetKeepsEveryMappingFinite) {
  for (const auto& [w, h] : {std::pair{0.0, 0.0}, std::pair{0.0, 768.0}, std::pair{-5.0, 10.0}}) {
    const app::Letterbox box(w, h, kStageW, kStageH);
    EXPECT_GT(box.scale(), 0) << w << "x" << h;
    double sx, sy;
    box.widgetToStage(5, 5, sx, sy);
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy)) << w << "x" << h;
    const rt::Rectangle r = box.widgetToStage(rt::Rectangle{0, 0, 10, 10});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.width)) << w << "x" << h;
  }
}

// A damaged stage area goes out as whole widget pixels that cover it with
// one pixel to spare on every side (for the smoothed edges of shapes and
// text), and not more than two.
TEST(Letterbox, DamageCoversTheScaledAreaWithOnePixelToSpare) {
  const rt::Rectangle damage[] = {
      {0, 0, 1024, 768}, {484.1, 186.3, 200, 200}, {10.25, 3.5, 0.5, 0.5}, {1000, 700, 24, 68}};
  for (const auto& [w, h] : {std::pair{1024.0, 768.0}, std::pair{800.0, 768.0}, std::pair{1367.0, 911.0}}) {
    const app::Letterbox box(w, h, kStageW, kStageH);
    for (const rt::Rectangle& r : damage) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " damage at " << r.x << "," << r.y);
      const app::WidgetRect px = box.stageToWidget(r);
      const double x0 = box.offsetX() + r.x * box.scale(), y0 = box.offsetY() + r.y * box.scale();
      const double x1 = box.offsetX() + r.right() * box.scale(), y1 = box.offsetY() + r.bottom() * box.scale();
      EXPECT_LE(px.x, x0 - 1);
      EXPECT_LE(px.y, y0 - 1);
      EXPECT_GE(px.x + px.width, x1 + 1);
      EXPECT_GE(px.y + px.height, y1 + 1);
      EXPECT_GT(px.x, x0 - 2);
      EXPECT_GT(px.y, y0 - 2);
      EXPECT_LT(px.x + px.width, x1 + 2);
      EXPECT_LT(px.y + px.height, y1 + 2);
    }
  }
}

// A region that GTK asks to draw, taken back to the stage, covers the same
// stage area the widget pixels show.
TEST(Letterbox, AWidgetRegionMapsBackToTheStageItShows) {
  const app::Letterbox box(800, 768, kStageW, kStageH);  // scale 0.78125, bars of 84 above and below
  const rt::Rectangle r = box.widgetToStage(rt::Rectangle{100, 84 + 50, 400, 100});
  EXPECT_DOUBLE_EQ(r.x, 128);
  EXPECT_DOUBLE_EQ(r.y, 64);
  EXPECT_DOUBLE_EQ(r.width, 512);
  EXPECT_DOUBLE_EQ(r.height, 128);
}

}  // namespace
