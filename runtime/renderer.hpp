#pragma once
// Draws a stage with cairo: the background, then the display list back to
// front. Shapes are drawn here; texts, bitmaps and SVG art by their
// painters (text_painter.hpp, bitmap_painter.hpp, svg_painter.hpp), which
// keep what they made between drawings. Everything is drawn in stage
// coordinates; the caller's cairo transform scales it to the window.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/font_library.hpp"
#include "runtime/geometry.hpp"
#include "runtime/stage.hpp"
#include "runtime/text.hpp"
#include "runtime/text_painter.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

class Renderer {
 public:
  explicit Renderer(std::shared_ptr<FontLibrary> fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The whole stage.
  void render(cairo_t* cr, Stage& stage);
  // Only the part of the stage inside `region` (stage coordinates), and only
  // the objects whose stage bounds reach into it: for redrawing what
  // changed.
  void renderRegion(cairo_t* cr, Stage& stage, const Rectangle& region);
  // The whole stage into a new ARGB32 image, `scale` device pixels to a
  // stage pixel.
  SurfacePtr renderToSurface(Stage& stage, double scale = 1);
  // False (with a message on stderr) when the file cannot be written.
  bool writePng(Stage& stage, const std::string& path, double scale = 1);

  // How a text lays out in a box, as it would be drawn.
  TextMetrics measure(const TextBox& box, std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
