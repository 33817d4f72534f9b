// The renderer on small hand-built stages, checked pixel by pixel, and the
// private font library it lays texts out with.
#include "runtime/renderer.hpp"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/bitmap.hpp"
#include "runtime/shape.hpp"
#include "runtime/stage.hpp"
#include "runtime/svg_art.hpp"
#include "runtime/text.hpp"
#include "tests/support/running_services.hpp"
#include "tests/support/temp_dir.hpp"

namespace rt {
namespace {

const char* const kFontFiles[] = {"dorvelinka-caption.otf", "dorvelinka-score.ttf", "dorvelinka-splash.ttf"};
const char* const kCaption = "Dorvelinka Caption";

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped fonts, read once for the whole binary.
std::shared_ptr<FontLibrary> shippedFonts() {
  static std::vector<std::vector<std::uint8_t>> bytes;
  static std::shared_ptr<FontLibrary> fonts = [] {
    std::vector<FontFile> files;
    for (const char* name : kFontFiles) bytes.push_back(readFile(std::string(DORV_SOURCE_DIR "/movie/assets/fonts/") + name));
    for (std::size_t i = 0; i < bytes.size(); ++i) files.push_back({kFontFiles[i], bytes[i]});
    return std::make_shared<FontLibrary>(files);
  }();
  return fonts;
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// One pixel of an ARGB32 surface, un-premultiplied only where opaque
// (every test stage has an opaque background).
Rgba pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  auto* row = cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
  std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff), int(p >> 24)};
}

Rgba rgb(unsigned hex) { return {int((hex >> 16) & 0xff), int((hex >> 8) & 0xff), int(hex & 0xff), 255}; }
const Rgba kWhite = rgb(0xffffff);

std::shared_ptr<Shape> rectShape(double x0, double y0, double x1, double y1, std::optional<Color> fill,
                                 std::optional<Stroke> stroke = {}) {
  auto g = std::make_shared<Graphics>();
  g->rect(x0, y0, x1, y1, fill, stroke);
  return std::make_shared<Shape>(g);
}

TextBox captionBox(Rectangle box, double size, unsigned color, TextAlign align = TextAlign::Left) {
  TextBox t;
  t.box = box;
  t.format.font = kCaption;
  t.format.size = size;
  t.format.color = Color::rgb(color);
  t.format.align = align;
  return t;
}

// Columns of a surface's rows [y0, y1) holding a pixel of about `color`.
std::vector<int> inkColumns(cairo_surface_t* s, int y0, int y1, Rgba color) {
  std::vector<int> cols;
  for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
    for (int y = y0; y < y1; ++y) {
      Rgba p = pixel(s, x, y);
      if (p != kWhite && std::abs(p.r - color.r) < 40 && std::abs(p.g - color.g) < 40 && std::abs(p.b - color.b) < 40) {
        cols.push_back(x);
        break;
      }
    }
  return cols;
}

// A stage of every kind of leaf: shapes with fills and outlines, a bitmap
// scaled up, a see-through and a hidden shape, a scaled sprite, a text
// field and SVG art.
struct Fixture {
  Stage stage{120, 100, 24, 0xffffff};
  std::shared_ptr<BitmapData> pixels;
  std::shared_ptr<TextField> field;

  Fixture() {
    auto sprite = std::make_shared<Sprite>();
    sprite->setX(10);
    sprite->setY(10);
    stage.placeAtDepth(1, sprite);
    // Red square with a blue 2-pixel outline, its left edge at stage x 10.
    sprite->placeAtDepth(1, rectShape(0, 0, 20, 20, Color::rgb(0xff0000), Stroke{2, Color::rgb(0x0000ff)}));

    // A 4×4 picture of sixteen different opaque colours, shown twice as big.
    std::vector<std::uint32_t> argb;
    for (int i = 0; i < 16; ++i) argb.push_back(0xff000000u | (std::uint32_t(i * 16) << 16) | (std::uint32_t(255 - i * 16) << 8) | 0x40u);
    pixels = std::make_shared<BitmapData>(4, 4, argb);
    auto bitmap = std::make_shared<Bitmap>(pixels);
    bitmap->setX(40);
    bitmap->setY(10);
    bitmap->setScaleX(2);
    bitmap->setScaleY(2);
    stage.placeAtDepth(2, bitmap);

    auto halfBlack = rectShape(60, 10, 70, 20, Color::rgb(0x000000));
    halfBlack->setAlpha(0.5);
    stage.placeAtDepth(3, halfBlack);

    auto hidden = rectShape(75, 10, 85, 20, Color::rgb(0x00ff00));
    hidden->setVisible(false);
    stage.placeAtDepth(4, hidden);

    auto scaled = std::make_shared<Sprite>();
    scaled->setY(40);
    scaled->setScaleX(0.8);
    scaled->setScaleY(0.8);
    scaled->placeAtDepth(1, rectShape(0, 0, 50, 10, Color::rgb(0x804000)));
    stage.placeAtDepth(5, scaled);

    field = std::make_shared<TextField>(captionBox({20, 60, 90, 30}, 20, 0x00aa00), "AB");
    stage.placeAtDepth(6, field);

    auto svg = std::make_shared<std::vector<std::uint8_t>>();
    std::string text =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
        R"(<rect x="5" y="5" width="10" height="10" fill="#ff00ff"/></svg>)";
    svg->assign(text.begin(), text.end());
    auto art = std::make_shared<SvgArt>(svg, Rectangle{5, 5, 10, 10});
    art->setX(95);
    art->setY(5);
    stage.placeAtDepth(7, art);
  }
};

TEST(Renderer, FillsStrokesBitmapsAlphaVisibilityAndScale) {
  Fixture f;
  Renderer renderer(shippedFonts());
  auto s = renderer.renderToSurface(f.stage);
  ASSERT_EQ(cairo_image_surface_get_width(s.get()), 120);

  // Fill inside, the 2-pixel outline centred on the edge at x 10: one
  // pixel on either side of it, and nothing beyond.
  EXPECT_EQ(pixel(s.get(), 20, 20), rgb(0xff0000));
  EXPECT_EQ(pixel(s.get(), 10, 20), rgb(0x0000ff));
  EXPECT_EQ(pixel(s.get(), 9, 20), rgb(0x0000ff));
  EXPECT_EQ(pixel(s.get(), 8, 20), kWhite);
  EXPECT_EQ(pixel(s.get(), 11, 20), rgb(0xff0000));

  // Each source pixel becomes a 2×2 block of exactly its colour.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint32_t src = f.pixels->pixel(x / 2, y / 2);
      EXPECT_EQ(pixel(s.get(), 40 + x, 10 + y), rgb(src & 0xffffff)) << "at " << x << "," << y;
    }
  EXPECT_EQ(pixel(s.get(), 48, 12), kWhite);

  // Half-transparent black over white.
  Rgba half = pixel(s.get(), 65, 15);
  EXPECT_NEAR(half.r, 128, 1);
  EXPECT_EQ(half.r, half.g);
  // The hidden shape leaves the background.
  EXPECT_EQ(pixel(s.get(), 80, 15), kWhite);
  // 50 pixels wide at 0.8: 40 on the stage.
  EXPECT_EQ(pixel(s.get(), 38, 44), rgb(0x804000));
  EXPECT_EQ(pixel(s.get(), 41, 44), kWhite);
  // SVG user space 1:1: its square covers x 100 to 110, y 10 to 20.
  EXPECT_EQ(pixel(s.get(), 100, 10), rgb(0xff00ff));
  EXPECT_EQ(pixel(s.get(), 109, 19), rgb(0xff00ff));
  EXPECT_EQ(pixel(s.get(), 99, 15), kWhite);
  EXPECT_EQ(pixel(s.get(), 110, 15), kWhite);
}

TEST(Renderer, TextInkStaysInsideTheGutteredBox) {
  Fixture f;
  Renderer renderer(shippedFonts());
  auto s = renderer.renderToSurface(f.stage);
  auto cols = inkColumns(s.get(), 60, 90, rgb(0x00aa00));
  ASSERT_FALSE(cols.empty()) << "no text drawn";
  EXPECT_GE(cols.front(), 22);  // box.x + gutter
  EXPECT_LT(cols.back(), 110);

  // Code sets new text: the next drawing shows it.
  f.field->setText("ABABAB");
  auto again = renderer.renderToSurface(f.stage);
  EXPECT_GT(inkColumns(again.get(), 60, 90, rgb(0x00aa00)).back(), cols.back() + 20);
}

TEST(Renderer, AlignsEachLineWithinTheBoxLessGutters) {
  Renderer renderer(shippedFonts());
  struct Case {
    TextAlign align;
    double expectedLeft;  // where "AB" (2 × 14 px advance at 32 px) begins
  };
  // Box from x 10, 104 wide: room 100 from x 12.
  for (auto [align, left] : {Case{TextAlign::Left, 12}, Case{TextAlign::Center, 12 + 36}, Case{TextAlign::Right, 12 + 72}}) {
    Stage stage(130, 50, 24, 0xffffff);
    stage.placeAtDepth(1, std::make_shared<StaticText>(captionBox({10, 5, 104, 40}, 32, 0x000000, align), "AB\r"));
    auto s = renderer.renderToSurface(stage);
    auto cols = inkColumns(s.get(), 0, 50, rgb(0x000000));
    ASSERT_FALSE(cols.empty());
    // The caption font keeps half a font pixel (1 px at 32 px) clear on
    // either side of each letter.
    EXPECT_NEAR(cols.front(), left + 1, 1) << int(align);
    EXPECT_NEAR(cols.back() + 1, left + 28 - 1, 1) << int(align);
  }
}

TEST(Renderer, MeasuresLinesBreaksSpacingAndWrapping) {
  Renderer renderer(shippedFonts());
  TextBox box = captionBox({0, 0, 150, 100}, 45, 0);
  // 28 of 64 units an em per letter, unrounded: hinted metrics would
  // round each advance to 20 px.
  EXPECT_DOUBLE_EQ(renderer.measure(box, "AAAAAAAAAA").width, 10 * 28 * 45 / 64.0);

  const double line = renderer.measure(box, "A").height;
  EXPECT_NEAR(line, 45 * 50.0 / 64, 0.01);
  struct Case {
    const char* text;
    int lines;
  };
  for (auto [text, lines] : {Case{"A", 1}, Case{"A\r", 2}, Case{"A\n", 2}, Case{"A\r\nB", 3}, Case{"A\rB\nC", 3},
                             Case{"\r\r", 3}}) {
    TextMetrics m = renderer.measure(box, text);
    EXPECT_EQ(m.lines, lines) << text;
    EXPECT_NEAR(m.height, lines * line + (lines - 1) * 2, 0.01) << text;
  }

  // "AAAA BBBB" takes 168.75 px: no room for it in 146 px.
  EXPECT_EQ(renderer.measure(box, "AAAA BBBB").lines, 1);
  box.wordWrap = true;
  TextMetrics wrapped = renderer.measure(box, "AAAA BBBB");
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_LE(wrapped.width, 146);
}

TEST(Renderer, RegionRedrawTouchesOnlyTheRegion) {
  Fixture f;
  Renderer renderer(shippedFonts());
  auto full = renderer.renderToSurface(f.stage);

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 100);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0, 1, 1);
  cairo_paint(cr);
  renderer.renderRegion(cr, f.stage, {5, 5, 30, 30});
  cairo_destroy(cr);
  for (int y = 0; y < 100; y += 3)
    for (int x = 0; x < 120; x += 3) {
      bool inside = x >= 5 && x < 35 && y >= 5 && y < 35;
      EXPECT_EQ(pixel(s, x, y), inside ? pixel(full.get(), x, y) : rgb(0x00ffff)) << x << "," << y;
    }
  cairo_surface_destroy(s);
}

TEST(Renderer, ScalesTheWholeStage) {
  Fixture f;
  Renderer renderer(shippedFonts());
  auto s = renderer.renderToSurface(f.stage, 2);
  ASSERT_EQ(cairo_image_surface_get_width(s.get()), 240);
  ASSERT_EQ(cairo_image_surface_get_height(s.get()), 200);
  EXPECT_EQ(pixel(s.get(), 40, 40), rgb(0xff0000));
  EXPECT_EQ(pixel(s.get(), 19, 40), rgb(0x0000ff));
  EXPECT_EQ(pixel(s.get(), 17, 40), kWhite);
}

TEST(Renderer, BadSvgAndUnwritablePngAreReportedNotFatal) {
  Stage stage(40, 40, 24, 0x336699);
  auto junk = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 's', 'v', 'g'});
  stage.placeAtDepth(1, std::make_shared<SvgArt>(junk, Rectangle{0, 0, 40, 40}));
  Renderer renderer(shippedFonts());
  RunningServices running;
  auto s = renderer.renderToSurface(stage);
  renderer.renderToSurface(stage);  // reported once, not on every drawing
  EXPECT_FALSE(renderer.writePng(stage, "/nonexistent-folder/stage.png"));
  std::string err = running.said->text();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_EQ(pixel(s.get(), 20, 20), rgb(0x336699));
}

// A score field shows its number through its box: digits that do not fit
// (a ten-digit score wrapping onto a second line below the box, a huge best
// score running past the box's right edge) are cut off at the box's edge,
// and the field reports no change outside its box either.
TEST(Renderer, AScoreFieldNeverPaintsOutsideItsBox) {
  const unsigned kScoreColour = 0xba774f;
  struct Case {
    const char* name;
    Rectangle box;
    double size;
    bool wordWrap;
    std::string text;
  };
  const Case table[] = {
      {"ten digits in the game screen's best-score field", {775.7, 0.7, 247.85, 70.5}, 50, true, "1234567890"},
      {"ten digits in the game screen's score field", {187.9, 0.7, 247.9, 70.5}, 50, true, "9876543210"},
      {"a megabyte of digits in the menu's best-score field", {530.05, 554.5, 307.9, 73.15}, 28, false,
       std::string(1 << 20, '8')},
  };
  Renderer renderer(shippedFonts());
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    Stage stage(1024, 768, 24, 0xffffff);
    TextBox layout;
    layout.box = c.box;
    layout.format.font = "Dorvelinka Score";
    layout.format.size = c.size;
    layout.format.color = Color::rgb(kScoreColour);
    layout.multiline = c.wordWrap;
    layout.wordWrap = c.wordWrap;
    auto field = std::make_shared<TextField>(layout, "0");
    stage.placeAtDepth(1, field);
    stage.takeDamage();
    field->setText(c.text);
    for (const Rectangle& d : stage.damage())
      EXPECT_EQ(d.intersected(c.box), d) << "damage " << d.x << "," << d.y << " " << d.width << "x" << d.height;

    auto s = renderer.renderToSurface(stage);
    // Pixels the box only partly covers may take some ink; none beyond.
    const int x0 = int(std::floor(c.box.x)), x1 = int(std::ceil(c.box.right()));
    const int y0 = int(std::floor(c.box.y)), y1 = int(std::ceil(c.box.bottom()));
    int inside = 0, outside = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        bool ink = pixel(s.get(), x, y) != kWhite;
        if (x >= x0 && x < x1 && y >= y0 && y < y1) inside += ink;
        else outside += ink;
      }
    EXPECT_GT(inside, 200) << "the digits that fit are drawn";
    EXPECT_EQ(outside, 0);
  }
}

// Points TMPDIR at a folder of the test's own for a scope.
class TmpDirOverride {
 public:
  explicit TmpDirOverride(const std::filesystem::path& dir) {
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TmpDirOverride() {
    if (saved_) setenv("TMPDIR", saved_->c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> saved_;
};

std::vector<std::vector<std::uint8_t>> shippedFontBytes() {
  std::vector<std::vector<std::uint8_t>> bytes;
  for (const char* name : kFontFiles) bytes.push_back(readFile(std::string(DORV_SOURCE_DIR "/movie/assets/fonts/") + name));
  return bytes;
}

TEST(FontLibrary, HoldsOnlyItsOwnFontsAndWritesNoFile) {
  TempDir tmp;
  TmpDirOverride override(tmp.path());

  auto bytes = shippedFontBytes();
  std::vector<std::uint8_t> junk = {'n', 'o', 't', 'a', 'f', 'o', 'n', 't'};
  std::vector<FontFile> files = {{kFontFiles[0], bytes[0]}, {kFontFiles[1], bytes[1]}, {kFontFiles[2], bytes[2]},
                                 {"junk.ttf", junk}};
  {
    RunningServices running;
    FontLibrary fonts(files);
    std::string err = running.said->text();
    EXPECT_NE(err.find("junk.ttf"), std::string::npos) << err;
    EXPECT_EQ(fonts.families(),
              (std::vector<std::string>{"Dorvelinka Caption", "Dorvelinka Score", "Dorvelinka Splash"}));

    // A family of the machine's own (DejaVu Sans, say) is never used: the
    // nearest match is one of ours.
    PangoContext* context = pango_font_map_create_context(fonts.fontMap());
    PangoFontDescription* desc = pango_font_description_from_string("DejaVu Sans 20px");
    PangoFont* font = pango_font_map_load_font(fonts.fontMap(), context, desc);
    ASSERT_NE(font, nullptr);
    PangoFontDescription* got = pango_font_describe(font);
    EXPECT_TRUE(fonts.hasFamily(pango_font_description_get_family(got))) << pango_font_description_get_family(got);
    pango_font_description_free(got);
    g_object_unref(font);
    pango_font_description_free(desc);
    g_object_unref(context);

    // Texts draw with nothing at all in the temporary folder.
    Stage stage(120, 60, 24, 0xffffff);
    stage.placeAtDepth(1, std::make_shared<StaticText>(captionBox({0, 0, 120, 60}, 30, 0x000000), "AB"));
    auto s = Renderer(std::shared_ptr<FontLibrary>(&fonts, [](FontLibrary*) {})).renderToSurface(stage);
    EXPECT_FALSE(inkColumns(s.get(), 0, 60, rgb(0x000000)).empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
  }
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

// A run killed at any moment leaves no font behind: three runs, each
// drawing a text with its fonts and then SIGKILLed.
TEST(FontLibrary, KilledRunsLeaveNoFontFile) {
  TempDir tmp;
  auto bytes = shippedFontBytes();
  for (int run = 0; run < 3; ++run) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    std::cout.flush();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(report[0]);
      setenv("TMPDIR", tmp.path().c_str(), 1);
      std::vector<FontFile> files;
      for (std::size_t i = 0; i < bytes.size(); ++i) files.push_back({kFontFiles[i], bytes[i]});
      auto fonts = std::make_shared<FontLibrary>(files);
      Stage stage(120, 60, 24, 0xffffff);
      stage.placeAtDepth(1, std::make_shared<StaticText>(captionBox({0, 0, 120, 60}, 30, 0x000000), "AB"));
      auto s = Renderer(fonts).renderToSurface(stage);
      const char* word = inkColumns(s.get(), 0, 60, rgb(0x000000)).empty() ? "blank" : "drawn";
      [[maybe_unused]] auto n = ::write(report[1], word, 5);
      ::raise(SIGKILL);
      std::_Exit(1);
    }
    ::close(report[1]);
    char word[6] = {};
    [[maybe_unused]] auto n = ::read(report[0], word, 5);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;
    EXPECT_STREQ(word, "drawn") << "run " << run;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.path()))
    left.push_back(entry.path().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
}  // namespace rt
