/*
 * Decodes PNG bytes held in memory through cairo and copies the picture into rows without padding.
 */
#include "runtime/bitmap.hpp"

#include <cairo.h>

#include <cstring>

namespace rt {

std::shared_ptr<const BitmapData> BitmapData::fromPng(std::span<const std::uint8_t> png) {
  struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
  } reader{png};
  auto read = [](void* closure, unsigned char* data, unsigned int length) -> cairo_status_t {
    auto* r = static_cast<Reader*>(closure);
    // Cairo needs exactly the length it asks for, so a short remainder is an error. pos never
    // passes the end, so the subtraction cannot wrap.
    if (r->bytes.size() - r->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read, &reader);
  // On failure cairo returns an error surface rather than null, and it is released like any other.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  // RGB24 leaves the top byte undefined, so the loop below sets alpha to 255.
  bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
  std::vector<std::uint32_t> pixels(std::size_t(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) {
    // Source rows may be padded: row y starts at y * stride bytes there, but at pixel y * w here.
    std::memcpy(&pixels[std::size_t(y) * w], data + std::size_t(y) * stride, std::size_t(w) * 4);
    if (opaque)
      for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] |= 0xff000000u;
  }
  cairo_surface_destroy(s);
  return std::make_shared<BitmapData>(w, h, std::move(pixels));
}

}  // namespace rt
