/*
 * Turns text boxes into pango layouts and paints them line by line. makeLayout sets font, spacing
 * and wrapping; paint reaches it through layoutFor, which caches one layout per owner, while
 * measure builds a temporary one. Alignment and colour are applied in paint, so pango only breaks
 * and shapes the lines. Layouts are owned by hand: each one cached is unreferenced when replaced,
 * dropped or at destruction.
 */
#include "runtime/text_painter.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace rt {

// Pango takes a CR LF pair as a single break, so each CR is turned into its own LF: "a\r\nb" gives
// three lines, the middle one empty.
std::string normalizeLineBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r') c = '\n';
  return out;
}

namespace {

// Colour is left out of the comparison because paint sets it on the cairo context at every
// drawing; a new colour needs no new layout.
bool sameFormat(const TextBox& a, const TextBox& b) {
  const TextFormat &f = a.format, &g = b.format;
  return a.box == b.box && a.multiline == b.multiline && a.wordWrap == b.wordWrap && f.font == g.font &&
         f.size == g.size && f.align == g.align && f.leading == g.leading;
}

// With 40 pixels left over, a centred line moves 20 to the right and a right-aligned one 40. For a
// line wider than its box `room` is negative, so the line starts left of the gutter.
double alignOffset(TextAlign align, double room) {
  switch (align) {
    case TextAlign::Left: return 0;
    case TextAlign::Center: return room / 2;
    case TextAlign::Right: return room;
  }
  return 0;
}

}  // namespace

TextPainter::TextPainter(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {
  context_ = pango_font_map_create_context(fonts_->fontMap());
  // Unhinted, fractional advances: a text measures the same at every
  // window scale, so line breaks never depend on the window.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
}

TextPainter::~TextPainter() {
  for (auto& [_, e] : layouts_) g_object_unref(e.layout);
  g_object_unref(context_);
}

PangoLayout* TextPainter::makeLayout(const TextBox& box, std::string_view text) {
  PangoLayout* layout = pango_layout_new(context_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, box.format.font.c_str());
  pango_font_description_set_weight(font, PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, PANGO_STYLE_NORMAL);
  // Absolute size is in pixels rather than points, so font resolution does not scale it. Pango
  // counts in units of 1/PANGO_SCALE, hence the factor here and the divisions when extents are
  // read back.
  pango_font_description_set_absolute_size(font, box.format.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_spacing(layout, int(std::lround(box.format.leading * PANGO_SCALE)));
  // Lines are placed by hand (see paint), so pango aligns nothing.
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  if (box.wordWrap) {
    double width = box.box.width - 2 * TextBox::kGutter;
    // A box 100 wide wraps at 96, inside both gutters. The floor of 1 is needed because pango
    // reads a width of -1 as no wrapping, which a box narrower than its gutters could otherwise
    // reach.
    pango_layout_set_width(layout, std::max(1, int(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout, -1);
  }
  std::string normalized = normalizeLineBreaks(text);
  pango_layout_set_text(layout, normalized.data(), int(normalized.size()));
  return layout;
}

PangoLayout* TextPainter::layoutFor(const DisplayObject& owner, const TextBox& box, const std::string& text,
                                    std::uint64_t drawing) {
  // The owner's address is only a key and is never followed. A first visit creates an entry with a
  // null layout; if another object later takes the address, the text and format check below
  // decides whether the layout still fits.
  auto& e = layouts_[&owner];
  e.used = drawing;
  if (e.layout && e.text == text && sameFormat(e.box, box)) return e.layout;
  if (e.layout) g_object_unref(e.layout);
  e.layout = makeLayout(box, text);
  e.box = box;
  e.text = text;
  return e.layout;
}

void TextPainter::paint(cairo_t* cr, const DisplayObject& owner, const TextBox& box, const std::string& text,
                        double alpha, std::uint64_t drawing) {
  PangoLayout* layout = layoutFor(owner, box, text, drawing);
  const double room = box.box.width - 2 * TextBox::kGutter;
  const double left = box.box.x + TextBox::kGutter, top = box.box.y + TextBox::kGutter;
  const Color& c = box.format.color;
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    double width = double(logical.width) / PANGO_SCALE;
    // Each line is aligned by its own width within the gutters. Subtracting logical.x puts the
    // line's logical left edge, not its origin, at the wanted place.
    double x = left + alignOffset(box.format.align, room - width) - double(logical.x) / PANGO_SCALE;
    double baseline = top + double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
    cairo_move_to(cr, x, baseline);
    pango_cairo_show_layout_line(cr, line);
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
}

// Uses the same makeLayout as painting, so line breaks agree with what is drawn, but leaves the
// cache alone. Even empty text has one line in pango, so the loop body can run before the first
// test.
TextMetrics TextPainter::measure(const TextBox& box, std::string_view text) {
  PangoLayout* layout = makeLayout(box, text);
  TextMetrics m;
  m.lines = pango_layout_get_line_count(layout);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_iter_get_line_readonly(it), nullptr, &logical);
    m.width = std::max(m.width, double(logical.width) / PANGO_SCALE);
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  PangoRectangle all;
  pango_layout_get_extents(layout, nullptr, &all);
  m.height = double(all.height) / PANGO_SCALE;
  g_object_unref(layout);
  return m;
}

void TextPainter::dropUnused(std::uint64_t since) {
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    // Entries used in drawing `since` itself stay. The layout is released before the erase because
    // Entry holds a bare pointer and frees nothing itself.
    if (it->second.used < since) {
      g_object_unref(it->second.layout);
      it = layouts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rt
