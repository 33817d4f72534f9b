/*
 * Traces vector drawings into cairo and asks cairo about their extent and hits. tracePath()
 * replays an item's commands into a context; rendering reaches it through tracePathForRendering(),
 * while bounds() and hits() use it on one static scratch context, in the drawing's own
 * coordinates. Each query changes that context's path and stroke settings, so queries must run one
 * at a time.
 */
#include "runtime/graphics.hpp"

#include <cairo.h>

#include <cmath>

namespace rt {

Graphics& Graphics::rect(double x0, double y0, double x1, double y1, std::optional<Color> fill,
                         std::optional<Stroke> stroke) {
  using Op = PathCommand::Op;
  PathItem item;
  item.commands = {{Op::MoveTo, x0, y0}, {Op::LineTo, x1, y0}, {Op::LineTo, x1, y1}, {Op::LineTo, x0, y1}, {Op::Close}};
  item.fill = fill;
  item.stroke = stroke;
  return add(std::move(item));
}

namespace {
void tracePath(cairo_t* cr, const PathItem& item) {
  using Op = PathCommand::Op;
  cairo_new_path(cr);
  double cx = 0, cy = 0;
  for (const auto& c : item.commands) {
    switch (c.op) {
      case Op::MoveTo: cairo_move_to(cr, c.x, c.y); break;
      case Op::LineTo: cairo_line_to(cr, c.x, c.y); break;
      case Op::QuadTo:
        // Cairo has only cubic curves, so each control point goes two thirds of the way from an
        // end to the quadratic one. From 0 to 6 with control 3, they fall on 2 and 4.
        cairo_curve_to(cr, cx + 2.0 / 3 * (c.c1x - cx), cy + 2.0 / 3 * (c.c1y - cy), c.x + 2.0 / 3 * (c.c1x - c.x),
                       c.y + 2.0 / 3 * (c.c1y - c.y), c.x, c.y);
        break;
      case Op::CubicTo: cairo_curve_to(cr, c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y); break;
      case Op::Close: cairo_close_path(cr); break;
    }
    if (c.op != Op::Close) cx = c.x, cy = c.y;
  }
}

// A scratch context for geometry questions; cairo answers them exactly.
cairo_t* scratch() {
  // One pixel is enough, because cairo's extent and hit tests ignore the surface size.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  return cr;
}

void setStroke(cairo_t* cr, const Stroke& s) {
  cairo_set_line_width(cr, s.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}
}  // namespace

void tracePathForRendering(cairo_t* cr, const PathItem& item) { tracePath(cr, item); }

Rectangle Graphics::bounds() const {
  cairo_t* cr = scratch();
  Rectangle r;
  for (const auto& item : items_) {
    tracePath(cr, item);
    double x0, y0, x1, y1;
    // A stroke reaches half its width past the path: with width 4, a rectangle starting at x 0 has
    // its left bound at -2.
    if (item.stroke) {
      setStroke(cr, *item.stroke);
      cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    } else {
      cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    }
    r = r.united(Rectangle(x0, y0, x1 - x0, y1 - y0));
  }
  cairo_new_path(cr);
  return r;
}

bool Graphics::hits(double x, double y) const {
  cairo_t* cr = scratch();
  bool hit = false;
  for (const auto& item : items_) {
    tracePath(cr, item);
    // The hit tests leave the path in place, so fill and stroke share one trace.
    if (item.fill && cairo_in_fill(cr, x, y)) hit = true;
    if (!hit && item.stroke) {
      setStroke(cr, *item.stroke);
      if (cairo_in_stroke(cr, x, y)) hit = true;
    }
    if (hit) break;
  }
  cairo_new_path(cr);
  return hit;
}

}  // namespace rt
