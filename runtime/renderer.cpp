#include "runtime/renderer.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "runtime/bitmap.hpp"
#include "runtime/shape.hpp"
#include "runtime/svg_art.hpp"

namespace rt {

// graphics.cpp: the one place that turns path commands into a cairo path.
void tracePathForRendering(cairo_t* cr, const PathItem& item);

void SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

std::string normalizeLineBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r') c = '\n';
  return out;
}

namespace {

// Caches not touched for this many drawings are dropped.
constexpr std::uint64_t kCacheLifetime = 120;

void setColor(cairo_t* cr, const Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

bool sameFormat(const TextBox& a, const TextBox& b) {
  const TextFormat &f = a.format, &g = b.format;
  return a.box == b.box && a.multiline == b.multiline && a.wordWrap == b.wordWrap && f.font == g.font &&
         f.size == g.size && f.align == g.align && f.leading == g.leading;
}

double alignOffset(TextAlign align, double room) {
  switch (align) {
    case TextAlign::Left: return 0;
    case TextAlign::Center: return room / 2;
    case TextAlign::Right: return room;
  }
  return 0;
}

std::uint64_t hashBytes(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h ^ bytes.size();
}

// A library's message on one line of our own.
std::string oneLine(const GError* error) {
  std::string s = error ? error->message : "unknown error";
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Whether `o` is still the live object first seen at its address.
bool sameObject(const std::weak_ptr<Object>& seen, const DisplayObject& o) {
  auto p = seen.lock();
  return p && p.get() == static_cast<const Object*>(&o);
}

}  // namespace

struct Renderer::Impl {
  std::shared_ptr<FontLibrary> fonts;
  PangoContext* context = nullptr;
  std::uint64_t drawing = 0;

  struct LayoutEntry {
    TextBox box;
    std::string text;
    PangoLayout* layout = nullptr;
    std::uint64_t used = 0;
  };
  std::unordered_map<const DisplayObject*, LayoutEntry> layouts;

  struct BitmapEntry {
    std::weak_ptr<const BitmapData> data;
    cairo_surface_t* surface = nullptr;
  };
  std::unordered_map<const BitmapData*, BitmapEntry> bitmaps;

  struct SvgEntry {
    RsvgHandle* handle = nullptr;  // null: the data did not parse
    RsvgRectangle viewport{};
    bool failureReported = false;
  };
  std::unordered_map<std::uint64_t, SvgEntry> svgs;  // by content hash
  struct SvgOwner {
    std::weak_ptr<Object> owner;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::uint64_t used = 0;
  };
  std::unordered_map<const DisplayObject*, SvgOwner> svgOwners;

  explicit Impl(std::shared_ptr<FontLibrary> f) : fonts(std::move(f)) {
    context = pango_font_map_create_context(fonts->fontMap());
    // Unhinted, fractional advances: a text measures the same at every
    // window scale, so line breaks never depend on the window.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
  }

  ~Impl() {
    for (auto& [_, e] : layouts) g_object_unref(e.layout);
    for (auto& [_, e] : bitmaps) cairo_surface_destroy(e.surface);
    for (auto& [_, e] : svgs)
      if (e.handle) g_object_unref(e.handle);
    g_object_unref(context);
  }

  // ---- texts

  PangoLayout* makeLayout(const TextBox& box, std::string_view text) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, box.format.font.c_str());
    pango_font_description_set_weight(font, PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(font, box.format.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_spacing(layout, int(std::lround(box.format.leading * PANGO_SCALE)));
    // Lines are placed by hand (see drawText), so pango aligns nothing.
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    if (box.wordWrap) {
      double width = box.box.width - 2 * TextBox::kGutter;
      pango_layout_set_width(layout, std::max(1, int(width * PANGO_SCALE)));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
      pango_layout_set_width(layout, -1);
    }
    std::string normalized = normalizeLineBreaks(text);
    pango_layout_set_text(layout, normalized.data(), int(normalized.size()));
    return layout;
  }

  PangoLayout* layoutFor(const DisplayObject& owner, const TextBox& box, const std::string& text) {
    auto& e = layouts[&owner];
    e.used = drawing;
    if (e.layout && e.text == text && sameFormat(e.box, box)) return e.layout;
    if (e.layout) g_object_unref(e.layout);
    e.layout = makeLayout(box, text);
    e.box = box;
    e.text = text;
    return e.layout;
  }

  void drawText(cairo_t* cr, PangoLayout* layout, const TextBox& box, double alpha) {
    const double room = box.box.width - 2 * TextBox::kGutter;
    const double left = box.box.x + TextBox::kGutter, top = box.box.y + TextBox::kGutter;
    setColor(cr, box.format.color, alpha);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
      PangoRectangle logical;
      pango_layout_line_get_extents(line, nullptr, &logical);
      double width = double(logical.width) / PANGO_SCALE;
      double x = left + alignOffset(box.format.align, room - width) - double(logical.x) / PANGO_SCALE;
      double baseline = top + double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
      cairo_move_to(cr, x, baseline);
      pango_cairo_show_layout_line(cr, line);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
  }

  // ---- bitmaps

  cairo_surface_t* surfaceFor(const std::shared_ptr<const BitmapData>& data) {
    auto& e = bitmaps[data.get()];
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

  // Every picture of the bitmap, bottom first, as one: see-through
  // bitmaps of several pictures are drawn as a group.
  void drawBitmap(cairo_t* cr, const Bitmap& b, double alpha) {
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

  // ---- SVG art

  SvgEntry& svgFor(const SvgArt& art) {
    auto bytes = art.svg();
    auto& owner = svgOwners[&art];
    owner.used = drawing;
    if (!sameObject(owner.owner, art) || owner.data != bytes.data() || owner.size != bytes.size()) {
      owner.owner = const_cast<SvgArt&>(art).weak_from_this();
      owner.data = bytes.data();
      owner.size = bytes.size();
      owner.hash = hashBytes(bytes);
    }
    auto [it, fresh] = svgs.try_emplace(owner.hash);
    if (fresh) it->second = loadSvg(bytes, art.localBounds());
    return it->second;
  }

  static SvgEntry loadSvg(std::span<const std::uint8_t> bytes, const Rectangle& bounds) {
    SvgEntry e;
    GError* error = nullptr;
    e.handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
    if (!e.handle) {
      std::fprintf(stderr, "renderer: SVG art does not parse: %s\n", oneLine(error).c_str());
      g_clear_error(&error);
      return e;
    }
    // The SVG's own size, so that its user space maps 1:1 onto ours.
    double w = 0, h = 0;
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(e.handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (rsvg_handle_get_intrinsic_size_in_pixels(e.handle, &w, &h) && w > 0 && h > 0)
      e.viewport = {0, 0, w, h};
    else if (hasViewBox)
      e.viewport = viewBox;
    else
      e.viewport = {0, 0, bounds.right(), bounds.bottom()};
    return e;
  }

  void drawSvg(cairo_t* cr, const SvgArt& art) {
    SvgEntry& e = svgFor(art);
    if (!e.handle) return;
    GError* error = nullptr;
    if (!rsvg_handle_render_document(e.handle, cr, &e.viewport, &error)) {
      if (!e.failureReported)  // once, not on every drawing
        std::fprintf(stderr, "renderer: SVG art does not draw: %s\n", oneLine(error).c_str());
      e.failureReported = true;
      g_clear_error(&error);
    }
  }

  // ---- shapes

  static void drawShape(cairo_t* cr, const Graphics& g, double alpha) {
    for (const auto& item : g.items()) {
      if (!item.fill && !item.stroke) continue;
      tracePathForRendering(cr, item);
      if (item.fill) {
        setColor(cr, *item.fill, alpha);
        if (item.stroke)
          cairo_fill_preserve(cr);
        else
          cairo_fill(cr);
      }
      if (item.stroke) {
        setColor(cr, item.stroke->color, alpha);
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
    for (const auto& item : g.items()) paints += bool(item.fill) + bool(item.stroke);
    return paints > 1;
  }

  // ---- the display list

  void drawLeaf(cairo_t* cr, DisplayObject& o, double alpha) {
    if (auto* shape = dynamic_cast<Shape*>(&o)) {
      if (alpha < 1 && paintsMoreThanOnce(shape->graphics())) {
        cairo_push_group(cr);
        drawShape(cr, shape->graphics(), 1);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
      } else {
        drawShape(cr, shape->graphics(), alpha);
      }
    } else if (auto* bitmap = dynamic_cast<Bitmap*>(&o)) {
      drawBitmap(cr, *bitmap, alpha);
    } else if (auto* art = dynamic_cast<SvgArt*>(&o)) {
      if (alpha < 1) cairo_push_group(cr);
      drawSvg(cr, *art);
      if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
      }
    } else if (auto* text = dynamic_cast<StaticText*>(&o)) {
      drawText(cr, layoutFor(o, text->layout(), text->text()), text->layout(), alpha);
    } else if (auto* field = dynamic_cast<TextField*>(&o)) {
      // A field shows its text through its box, as a window: whatever does
      // not fit (a long number, lines below the last) is cut off at the
      // box's edge and never drawn over its neighbours.
      const Rectangle& box = field->layout().box;
      if (box.isEmpty()) return;
      cairo_save(cr);
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      cairo_clip(cr);
      drawText(cr, layoutFor(o, field->layout(), field->text()), field->layout(), alpha);
      cairo_restore(cr);
    }
  }

  // `toParentStage` maps the parent's coordinates to the stage's; `region`
  // (stage coordinates) leaves out leaves that draw nowhere inside it.
  void draw(cairo_t* cr, DisplayObject& o, const Transform& toParentStage, const Rectangle* region) {
    const double alpha = o.alpha();
    const Transform& t = o.transform();
    if (!o.visible() || !(alpha > 0)) return;
    // A zero or broken scale draws nothing (and would break the context).
    if (!(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.scaleX) && std::isfinite(t.scaleY)) ||
        t.scaleX == 0 || t.scaleY == 0)
      return;
    const Transform toStage = t.then(toParentStage);
    auto* container = dynamic_cast<DisplayObjectContainer*>(&o);
    if (!container && region && toStage.apply(o.localBounds()).intersected(*region).isEmpty()) return;
    if (container && container->children().empty()) return;

    cairo_save(cr);
    cairo_translate(cr, t.x, t.y);
    cairo_scale(cr, t.scaleX, t.scaleY);
    if (container) {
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
      cairo_rectangle(cr, region->x, region->y, region->width, region->height);
      cairo_clip(cr);
    }
    if (!area.isEmpty()) {
      Color bg = Color::rgb(stage.color());
      cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
      cairo_rectangle(cr, area.x, area.y, area.width, area.height);
      cairo_fill(cr);
      drawChildren(cr, stage, Transform{}, region);
    }
    cairo_restore(cr);
    if (drawing % kCacheLifetime == 0) dropStaleEntries();
  }

  void dropStaleEntries() {
    for (auto it = layouts.begin(); it != layouts.end();) {
      if (drawing - it->second.used >= kCacheLifetime) {
        g_object_unref(it->second.layout);
        it = layouts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = bitmaps.begin(); it != bitmaps.end();) {
      if (it->second.data.expired()) {
        cairo_surface_destroy(it->second.surface);
        it = bitmaps.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(svgOwners, [&](const auto& kv) { return drawing - kv.second.used >= kCacheLifetime; });
  }
};

Renderer::Renderer(std::shared_ptr<FontLibrary> fonts) : impl_(std::make_unique<Impl>(std::move(fonts))) {}
Renderer::~Renderer() = default;

void Renderer::render(cairo_t* cr, Stage& stage) { impl_->drawStage(cr, stage, nullptr); }

void Renderer::renderRegion(cairo_t* cr, Stage& stage, const Rectangle& region) {
  impl_->drawStage(cr, stage, &region);
}

SurfacePtr Renderer::renderToSurface(Stage& stage, double scale) {
  if (!(scale > 0)) scale = 1;
  int w = std::max(1, int(std::ceil(stage.stageWidth() * scale)));
  int h = std::max(1, int(std::ceil(stage.stageHeight() * scale)));
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(surface.get());
  cairo_scale(cr, scale, scale);
  render(cr, stage);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

bool Renderer::writePng(Stage& stage, const std::string& path, double scale) {
  SurfacePtr surface = renderToSurface(stage, scale);
  cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "renderer: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

TextMetrics Renderer::measure(const TextBox& box, std::string_view text) {
  PangoLayout* layout = impl_->makeLayout(box, text);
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

}  // namespace rt
