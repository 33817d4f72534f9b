#pragma once
// Paints SVG art through librsvg. Each distinct SVG document is parsed once
// (art of the same bytes shares it); a document that does not parse or
// draw is said on stderr once and draws nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/svg_art.hpp"

typedef struct _cairo cairo_t;
typedef struct _RsvgHandle RsvgHandle;

namespace rt {

class SvgPainter {
 public:
  SvgPainter() = default;
  ~SvgPainter();
  SvgPainter(const SvgPainter&) = delete;
  SvgPainter& operator=(const SvgPainter&) = delete;

  // `drawing` numbers the stage drawing it is part of, for dropUnused.
  void paint(cairo_t* cr, const SvgArt& art, std::uint64_t drawing);
  // Forgets which document art not painted since drawing `since` showed;
  // the parsed documents stay.
  void dropUnused(std::uint64_t since);

 private:
  struct Document {
    RsvgHandle* handle = nullptr;  // null: the data did not parse
    double x = 0, y = 0, width = 0, height = 0;  // the viewport its user space maps 1:1 onto
    bool failureReported = false;
  };
  // Which document an art object showed when last painted.
  struct Seen {
    std::weak_ptr<Object> owner;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::uint64_t used = 0;
  };

  Document& documentFor(const SvgArt& art, std::uint64_t drawing);

  std::unordered_map<std::uint64_t, Document> documents_;  // by content hash
  std::unordered_map<const DisplayObject*, Seen> seen_;
};

}  // namespace rt
