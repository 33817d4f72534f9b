#include "runtime/bitmap_painter.hpp"

#include <cairo.h>

#include <cmath>

namespace rt {

BitmapPainter::~BitmapPainter() {
  for (auto& [_, e] : surfaces_) cairo_surface_destroy(e.surface);
}

cairo_surface_t* BitmapPainter::surfaceFor(const std::shared_ptr<const BitmapData>& data) {
  auto& e = surfaces_[data.get()];
  if (e.surface && e.data.lock() == data) return e.surface;
  if (e.surface) cairo_surface_destroy(e.surface);
  // The surface reads the pixels in place; the entry is checked against
  // the live data before every use.
  auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data->pixels().data()));
  e.surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, data->width(), data->height(),
                                                  data->width() * 4);
  e.data = data;
  return e.surface;
}

// See-through bitmaps of several pictures are drawn as a group.
void BitmapPainter::paint(cairo_t* cr, const Bitmap& b, double alpha) {
  const auto& layers = b.layers();
  if (layers.empty()) return;
  // At unit scale a picture sits on whole device pixels, so its pixels
  // stay crisp whatever fractional position it has.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (std::fabs(m.xx - 1) < 1e-9 && std::fabs(m.yy - 1) < 1e-9 && m.xy == 0 && m.yx == 0) {
    m.x0 = std::round(m.x0);
    m.y0 = std::round(m.y0);
    cairo_set_matrix(cr, &m);
  }
  const bool group = alpha < 1 && layers.size() > 1;
  if (group) cairo_push_group(cr);
  for (const auto& data : layers) {
    if (!data || data->width() <= 0 || data->height() <= 0) continue;
    cairo_set_source_surface(cr, surfaceFor(data), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, data->width(), data->height());
    if (alpha >= 1 || group) {
      cairo_fill(cr);
    } else {
      cairo_save(cr);
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, alpha);
      cairo_restore(cr);
    }
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
}

void BitmapPainter::dropUnused() {
  for (auto it = surfaces_.begin(); it != surfaces_.end();) {
    if (it->second.data.expired()) {
      cairo_surface_destroy(it->second.surface);
      it = surfaces_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rt
