#pragma once
// Pixel pictures: decoded once, drawn at 1:1 without smoothing. A bitmap's
// whole rectangle counts for taps, transparent corners included.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/display_object.hpp"

namespace rt {

class BitmapData {
 public:
  // Premultiplied 32-bit ARGB in native byte order, rows packed.
  BitmapData(int width, int height, std::vector<std::uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  // Decodes a PNG; null when the bytes are not one.
  static std::shared_ptr<const BitmapData> fromPng(std::span<const std::uint8_t> png);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::uint32_t pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

// A picture on the display list. It may hold several pictures of one size
// stacked in one object (bottom first), drawn as one.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<const BitmapData> data) : layers_{std::move(data)} {}
  explicit Bitmap(std::vector<std::shared_ptr<const BitmapData>> layers) : layers_(std::move(layers)) {}
  std::string className() const override { return "Bitmap"; }
  // The top picture.
  const BitmapData& bitmapData() const { return *layers_.back(); }
  // Every picture, bottom first.
  const std::vector<std::shared_ptr<const BitmapData>>& layers() const { return layers_; }
  Rectangle localBounds() const override {
    return {0, 0, double(bitmapData().width()), double(bitmapData().height())};
  }

 private:
  std::vector<std::shared_ptr<const BitmapData>> layers_;
};

}  // namespace rt
