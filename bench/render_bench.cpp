// Drawing cost of a stage as busy as a game screen: a full 1024×768 frame,
// and the redraw of one 200×200 square (an animal changing its picture).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bitmap.hpp"
#include "cmake/embedded_files.hpp"
#include "runtime/renderer.hpp"
#include "runtime/shape.hpp"
#include "runtime/stage.hpp"
#include "runtime/text.hpp"

namespace {

// The fonts as the program has them, compiled into the binary.
std::shared_ptr<rt::FontLibrary> shippedFonts() {
  // A path that is not embedded gives an empty span, and its entry still goes into the list.
  std::vector<rt::FontFile> files;
  for (const char* name : {"fonts/dorvelinka-caption.otf", "fonts/dorvelinka-score.ttf", "fonts/dorvelinka-splash.ttf"})
    files.push_back({name, embedded::find(name)});
  return std::make_shared<rt::FontLibrary>(files);
}

// Takes two opposite corners, unlike text(), whose box is a position with a width and height. A
// nullopt fill or stroke leaves that part out.
std::shared_ptr<rt::Shape> rect(double x0, double y0, double x1, double y1, std::optional<rt::Color> fill,
                                std::optional<rt::Stroke> stroke) {
  auto g = std::make_shared<rt::Graphics>();
  g->rect(x0, y0, x1, y1, fill, stroke);
  return std::make_shared<rt::Shape>(g);
}

std::shared_ptr<rt::DisplayObject> text(rt::Rectangle box, const char* font, double size, rt::TextAlign align,
                                        std::string s) {
  rt::TextBox b;
  b.box = box;
  b.format.font = font;
  b.format.size = size;
  b.format.color = rt::Color::rgb(0xba774f);
  b.format.align = align;
  return std::make_shared<rt::TextField>(b, std::move(s));
}

// Backdrop, three outlined boxes, four 200×200 pictures with transparent
// corners and six texts.
std::unique_ptr<rt::Stage> gameLikeStage() {
  // Depths run from back to front: the backdrop at 1, the boxes at 2 to 4, the pictures at 10 to
  // 13 and the texts from 20, so new objects need a free depth in the right range.
  auto stage = std::make_unique<rt::Stage>(1024, 768, 24, 0xffffff);
  const rt::Stroke outline{2, rt::Color::rgb(0xca935b)};
  stage->placeAtDepth(1, rect(0.1, 0, 1024.1, 768, rt::Color::rgb(0xffffcd), rt::Stroke{2, rt::Color::rgb(0x8c7e4f)}));
  stage->placeAtDepth(2, rect(83.35, 114.3, 356.9, 191.05, rt::Color::rgb(0xfeffc2), outline));
  stage->placeAtDepth(3, rect(22, 246.85, 415.9, 402.8, std::nullopt, outline));
  stage->placeAtDepth(4, rect(22, 520, 415.9, 574, std::nullopt, outline));

  // Read in pairs, these are the top left corners of a two by two grid. The first pair is repeated
  // as the region in BM_RenderAnimalSquare, and the two must change together.
  const double xs[] = {484.1, 758, 484.1, 757.05}, ys[] = {186.3, 186.3, 446.2, 446.2};
  for (int i = 0; i < 4; ++i) {
    std::vector<std::uint32_t> px(200 * 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        int dx = x - 100, dy = y - 100;
        // Inside a circle of radius 90 the pixel is opaque, outside it is 0, fully transparent:
        // the corner (0, 0) is at 20000, beyond 8100. The colour sum is at most 199 * 1000 + 199 *
        // 7 + 3 = 200396, well under 24 bits, so it never spills into the alpha byte. Adding i
        // makes the four pictures differ.
        px[std::size_t(y) * 200 + x] = dx * dx + dy * dy < 90 * 90 ? 0xff000000u | std::uint32_t(x * 1000 + y * 7 + i) : 0;
      }
    auto b = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(200, 200, std::move(px)));
    b->setX(xs[i]);
    b->setY(ys[i]);
    stage->placeAtDepth(10 + i, b);
  }

  stage->placeAtDepth(20, text({7.95, 8.7, 258.6, 71.4}, "Dorvelinka Caption", 85, rt::TextAlign::Left, "Pts:\r"));
  stage->placeAtDepth(21, text({500.95, 8.7, 318.15, 71.4}, "Dorvelinka Caption", 85, rt::TextAlign::Left, "Best:\r"));
  stage->placeAtDepth(22, text({187.9, 0.7, 247.9, 70.5}, "Dorvelinka Score", 50, rt::TextAlign::Left, "12"));
  stage->placeAtDepth(23, text({775.7, 0.7, 247.85, 70.5}, "Dorvelinka Score", 50, rt::TextAlign::Left, "34"));
  stage->placeAtDepth(24, text({63.0, 133.5, 384.1, 59.6}, "Dorvelinka Caption", 56, rt::TextAlign::Center, "Menu\r"));
  stage->placeAtDepth(25, text({-0.45, 252.7, 440.75, 115.3}, "Dorvelinka Caption", 45, rt::TextAlign::Center,
                               "Watch the animals,\rthen tap them \nin turn.\r"));
  return stage;
}

// Nothing is drawn before the loop, so whatever the renderer prepares on its first draw falls into
// the first timed round.
void BM_RenderFullStage(benchmark::State& state) {
  rt::Renderer renderer(shippedFonts());
  auto stage = gameLikeStage();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    renderer.render(cr, *stage);
    // Makes cairo finish any pending drawing, so that its cost falls inside the round.
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_RenderFullStage)->Unit(benchmark::kMillisecond);

void BM_RenderAnimalSquare(benchmark::State& state) {
  rt::Renderer renderer(shippedFonts());
  auto stage = gameLikeStage();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
  cairo_t* cr = cairo_create(surface);
  // An untimed whole drawing first, so that the loop repaints a square of a finished picture and
  // the work of a first draw stays out of the figure.
  renderer.render(cr, *stage);
  for (auto _ : state) {
    // The square of the first picture, with only the backdrop behind it. Its edges fall between
    // pixels: from 484.1 to 684.1 it touches 201 columns, not 200, and likewise 201 rows.
    renderer.renderRegion(cr, *stage, {484.1, 186.3, 200, 200});
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_RenderAnimalSquare)->Unit(benchmark::kMicrosecond);

}  // namespace
