#pragma once
// Lays texts out with pango on the movie's own fonts and paints them, line
// by line, as the renderer draws them. Each text object's layout is kept
// between drawings and made again only when its text or format changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/display_object.hpp"
#include "runtime/font_library.hpp"
#include "runtime/text.hpp"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace rt {

struct TextMetrics {
  int lines = 0;       // including an empty last line after a final break
  double width = 0;    // the widest line, in pixels
  double height = 0;   // all lines with the spacing between them
};

// Each CR and each LF becomes one line break, as the movie's texts expect.
std::string normalizeLineBreaks(std::string_view text);

class TextPainter {
 public:
  explicit TextPainter(std::shared_ptr<FontLibrary> fonts);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Paints `owner`'s text in its box; `drawing` numbers the stage drawing
  // it is part of, for dropUnused.
  void paint(cairo_t* cr, const DisplayObject& owner, const TextBox& box, const std::string& text, double alpha,
             std::uint64_t drawing);
  // How a text lays out in a box, as it would be painted.
  TextMetrics measure(const TextBox& box, std::string_view text);
  // Forgets the layouts of texts not painted since drawing `since`.
  void dropUnused(std::uint64_t since);

 private:
  struct Entry {
    TextBox box;
    std::string text;
    PangoLayout* layout = nullptr;
    std::uint64_t used = 0;
  };

  PangoLayout* makeLayout(const TextBox& box, std::string_view text);
  PangoLayout* layoutFor(const DisplayObject& owner, const TextBox& box, const std::string& text,
                         std::uint64_t drawing);

  std::shared_ptr<FontLibrary> fonts_;
  PangoContext* context_ = nullptr;
  std::unordered_map<const DisplayObject*, Entry> layouts_;
};

}  // namespace rt
