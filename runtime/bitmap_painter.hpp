#pragma once
// Paints bitmaps without smoothing. Each bitmap's pixels are wrapped once
// in a cairo surface that reads them in place, kept while the pixels live.
#include <memory>
#include <unordered_map>

#include "runtime/bitmap.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class BitmapPainter {
 public:
  BitmapPainter() = default;
  ~BitmapPainter();
  BitmapPainter(const BitmapPainter&) = delete;
  BitmapPainter& operator=(const BitmapPainter&) = delete;

  // Every picture of the bitmap, bottom first, as one.
  void paint(cairo_t* cr, const Bitmap& b, double alpha);
  // Forgets the surfaces of pixels that are gone.
  void dropUnused();

 private:
  struct Entry {
    std::weak_ptr<const BitmapData> data;
    cairo_surface_t* surface = nullptr;
  };

  cairo_surface_t* surfaceFor(const std::shared_ptr<const BitmapData>& data);

  std::unordered_map<const BitmapData*, Entry> surfaces_;
};

}  // namespace rt
