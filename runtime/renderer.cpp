/*
 * Paints a stage's display list onto a cairo context, parents before children and earlier siblings
 * below later ones. Each object's position and scale are applied to the context, while a matching
 * Transform to stage coordinates is carried along to skip leaves outside a requested region.
 * Leaves go to the painter for their type, and translucent containers are composed as one group.
 * The painters live as long as the Renderer, and a running drawing number tells the text and svg
 * painters how recently their entries were used.
 */
#include "runtime/renderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/bitmap.hpp"
#include "runtime/bitmap_painter.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/shape.hpp"
#include "runtime/svg_art.hpp"
#include "runtime/svg_painter.hpp"

namespace rt {

// graphics.cpp: the one place that turns path commands into a cairo path.
void tracePathForRendering(cairo_t* cr, const PathItem& item);

void SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

namespace {

// What the painters keep is dropped when not used for this many drawings.
constexpr std::uint64_t kCacheLifetime = 120;

void setColor(cairo_t* cr, const Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

}  // namespace

struct Renderer::Impl {
  TextPainter texts;
  BitmapPainter bitmaps;
  SvgPainter svgs;
  // Goes up by one for each stage drawn, whole or region, and serves as the clock for cache
  // ageing.
  std::uint64_t drawing = 0;

  explicit Impl(std::shared_ptr<FontLibrary> fonts) : texts(std::move(fonts)) {}

  // ---- shapes

  static void drawShape(cairo_t* cr, const Graphics& g, double alpha) {
    for (const auto& item : g.items()) {
      // Skipped before tracing, since no fill or stroke would follow to consume the path.
      if (!item.fill && !item.stroke) continue;
      tracePathForRendering(cr, item);
      if (item.fill) {
        setColor(cr, *item.fill, alpha);
        // cairo_fill clears the current path, so an item that also has a stroke must keep it for
        // cairo_stroke.
        if (item.stroke)
          cairo_fill_preserve(cr);
        else
          cairo_fill(cr);
      }
      if (item.stroke) {
        setColor(cr, item.stroke->color, alpha);
        // The width is in the shape's own units, so the object's scale applies to it: a width of 2
        // at scale 3 covers 6 stage units.
        cairo_set_line_width(cr, item.stroke->width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      }
    }
  }

  // Whether a see-through shape needs drawing as one group, so that its
  // overlapping parts do not show through each other.
  static bool paintsMoreThanOnce(const Graphics& g) {
    int paints = 0;
    // An item with both fill and stroke counts as two, because the inner half of its stroke lies
    // over the fill.
    for (const auto& item : g.items()) paints += bool(item.fill) + bool(item.stroke);
    return paints > 1;
  }

  // ---- the display list

  void drawLeaf(cairo_t* cr, DisplayObject& o, double alpha) {
    if (auto* shape = dynamic_cast<Shape*>(&o)) {
      // The group is drawn opaque and faded once. Two overlapping parts at alpha 0.5 painted
      // directly would reach 0.75 coverage where they meet; grouped, they stay at 0.5. A single
      // paint skips the cost of a group.
      if (alpha < 1 && paintsMoreThanOnce(shape->graphics())) {
        cairo_push_group(cr);
        drawShape(cr, shape->graphics(), 1);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
      } else {
        drawShape(cr, shape->graphics(), alpha);
      }
    } else if (auto* bitmap = dynamic_cast<Bitmap*>(&o)) {
      bitmaps.paint(cr, *bitmap, alpha);
    } else if (auto* art = dynamic_cast<SvgArt*>(&o)) {
      // The svg painter takes no alpha, so fading has to happen on a group around it.
      if (alpha < 1) cairo_push_group(cr);
      svgs.paint(cr, *art, drawing);
      if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
      }
    } else if (auto* text = dynamic_cast<StaticText*>(&o)) {
      texts.paint(cr, o, text->layout(), text->text(), alpha, drawing);
    } else if (auto* field = dynamic_cast<TextField*>(&o)) {
      // A field shows its text through its box, as a window: whatever does
      // not fit (a long number, lines below the last) is cut off at the
      // box's edge and never drawn over its neighbours.
      const Rectangle& box = field->layout().box;
      if (box.isEmpty()) return;
      cairo_save(cr);
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      cairo_clip(cr);
      texts.paint(cr, o, field->layout(), field->text(), alpha, drawing);
      cairo_restore(cr);
    }
  }

  // `toParentStage` maps the parent's coordinates to the stage's; `region`
  // (stage coordinates) leaves out leaves that draw nowhere inside it.
  void draw(cairo_t* cr, DisplayObject& o, const Transform& toParentStage, const Rectangle* region) {
    const double alpha = o.alpha();
    const Transform& t = o.transform();
    // Written as !(alpha > 0) so that a NaN alpha is also turned away.
    if (!o.visible() || !(alpha > 0)) return;
    // A zero or broken scale draws nothing (and would break the context).
    if (!(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.scaleX) && std::isfinite(t.scaleY)) ||
        t.scaleX == 0 || t.scaleY == 0)
      return;
    const Transform toStage = t.then(toParentStage);
    auto* container = dynamic_cast<DisplayObjectContainer*>(&o);
    // Only leaves are tested against the region; a container is always entered, and its children
    // are judged one by one with their own bounds.
    if (!container && region && toStage.apply(o.localBounds()).intersected(*region).isEmpty()) return;
    if (container && container->children().empty()) return;

    cairo_save(cr);
    cairo_translate(cr, t.x, t.y);
    cairo_scale(cr, t.scaleX, t.scaleY);
    if (container) {
      // Fading the finished group makes nested alphas multiply: a child at 0.5 inside a container
      // at 0.5 ends at 0.25, with no alpha passed down.
      const bool group = alpha < 1;
      if (group) cairo_push_group(cr);
      drawChildren(cr, *container, toStage, region);
      if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
      }
    } else {
      drawLeaf(cr, o, std::min(alpha, 1.0));
    }
    cairo_restore(cr);
  }

  void drawChildren(cairo_t* cr, DisplayObjectContainer& c, const Transform& toStage, const Rectangle* region) {
    for (const auto& child : c.children())
      if (child.object) draw(cr, *child.object, toStage, region);
  }

  void drawStage(cairo_t* cr, Stage& stage, const Rectangle* region) {
    ++drawing;
    cairo_save(cr);
    Rectangle area = stage.bounds();
    if (region) {
      area = area.intersected(*region);
      // Leaves that straddle the region's edge are still drawn whole, so the clip is what protects
      // the pixels outside it.
      cairo_rectangle(cr, region->x, region->y, region->width, region->height);
      cairo_clip(cr);
    }
    if (!area.isEmpty()) {
      Color bg = Color::rgb(stage.color());
      cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
      cairo_rectangle(cr, area.x, area.y, area.width, area.height);
      cairo_fill(cr);
      // Starts at the children with an identity transform, so the stage's own transform and alpha
      // play no part.
      drawChildren(cr, stage, Transform{}, region);
    }
    cairo_restore(cr);
    if (drawing % kCacheLifetime == 0) dropStaleEntries();
  }

  void dropStaleEntries() {
    // The oldest drawing number still counted as recent: at drawing 240 it is 121, which covers
    // the last 120 drawings, 121 to 240.
    const std::uint64_t since = drawing - kCacheLifetime + 1;
    texts.dropUnused(since);
    bitmaps.dropUnused();
    svgs.dropUnused(since);
  }
};

Renderer::Renderer(std::shared_ptr<FontLibrary> fonts) : impl_(std::make_unique<Impl>(std::move(fonts))) {}
Renderer::~Renderer() = default;

void Renderer::render(cairo_t* cr, Stage& stage) { impl_->drawStage(cr, stage, nullptr); }

void Renderer::renderRegion(cairo_t* cr, Stage& stage, const Rectangle& region) {
  impl_->drawStage(cr, stage, &region);
}

SurfacePtr Renderer::renderToSurface(Stage& stage, double scale) {
  // Zero, negative and NaN scales all fail this test and fall back to 1.
  if (!(scale > 0)) scale = 1;
  // Rounded up so a partial last pixel is kept, 101 units at scale 1.5 giving 152 pixels, and at
  // least 1 so an empty stage still gets a surface.
  int w = std::max(1, int(std::ceil(stage.stageWidth() * scale)));
  int h = std::max(1, int(std::ceil(stage.stageHeight() * scale)));
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(surface.get());
  cairo_scale(cr, scale, scale);
  render(cr, stage);
  // The context holds its own reference to the surface, so destroying it leaves the returned
  // surface alive.
  cairo_destroy(cr);
  // Finishes pending drawing, so a caller may read the pixels directly.
  cairo_surface_flush(surface.get());
  return surface;
}

bool Renderer::writePng(Stage& stage, const std::string& path, double scale) {
  SurfacePtr surface = renderToSurface(stage, scale);
  cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    diagnostics().say("renderer: cannot write " + path + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
}

TextMetrics Renderer::measure(const TextBox& box, std::string_view text) { return impl_->texts.measure(box, text); }

}  // namespace rt
