/*
 * Draws SVG art onto a cairo context through librsvg. paint asks documentFor for the parsed
 * document, which is found in two steps: seen_ remembers the content hash of each art object, and
 * documents_ maps that hash to a handle and its viewport. Parsed documents are released only in
 * the destructor, while dropUnused trims just the per-object records.
 */
#include "runtime/svg_painter.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <span>
#include <string>

#include "runtime/diagnostics.hpp"

namespace rt {

namespace {

std::uint64_t hashBytes(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h ^ bytes.size();
}

std::string messageOf(const GError* error) { return error ? error->message : "unknown error"; }

// Whether `o` is still the live object first seen at its address.
bool sameObject(const std::weak_ptr<Object>& seen, const DisplayObject& o) {
  auto p = seen.lock();
  return p && p.get() == static_cast<const Object*>(&o);
}

}  // namespace

SvgPainter::~SvgPainter() {
  for (auto& [_, d] : documents_)
    if (d.handle) g_object_unref(d.handle);
}

SvgPainter::Document& SvgPainter::documentFor(const SvgArt& art, std::uint64_t drawing) {
  auto bytes = art.svg();
  auto& seen = seen_[&art];
  seen.used = drawing;
  // The bytes are hashed again only when the owner, data address or size differs from the last
  // painting. The weak pointer matters because a new object may get a dead one's address, and the
  // old hash must not pass to it.
  if (!sameObject(seen.owner, art) || seen.data != bytes.data() || seen.size != bytes.size()) {
    seen.owner = const_cast<SvgArt&>(art).weak_from_this();
    seen.data = bytes.data();
    seen.size = bytes.size();
    seen.hash = hashBytes(bytes);
  }
  auto [it, fresh] = documents_.try_emplace(seen.hash);
  // A failed parse also leaves its entry, with a null handle, so the same bytes are neither parsed
  // nor reported again.
  if (!fresh) return it->second;

  Document& d = it->second;
  GError* error = nullptr;
  d.handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
  if (!d.handle) {
    diagnostics().say("renderer: SVG art does not parse: " + messageOf(error));
    g_clear_error(&error);
    return d;
  }
  // The SVG's own size, so that its user space maps 1:1 onto ours.
  double w = 0, h = 0;
  gboolean hasWidth, hasHeight, hasViewBox;
  RsvgLength width, height;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(d.handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  const Rectangle bounds = art.localBounds();
  if (rsvg_handle_get_intrinsic_size_in_pixels(d.handle, &w, &h) && w > 0 && h > 0) {
    d.width = w;
    d.height = h;
  } else if (hasViewBox) {
    d.x = viewBox.x;
    d.y = viewBox.y;
    d.width = viewBox.width;
    d.height = viewBox.height;
  } else {
    // With neither a size nor a viewBox, the viewport starts at 0,0 and so must reach the far
    // edges of the bounds, not merely span their width.
    d.width = bounds.right();
    d.height = bounds.bottom();
  }
  return d;
}

void SvgPainter::paint(cairo_t* cr, const SvgArt& art, std::uint64_t drawing) {
  Document& d = documentFor(art, drawing);
  if (!d.handle) return;
  const RsvgRectangle viewport{d.x, d.y, d.width, d.height};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(d.handle, cr, &viewport, &error)) {
    if (!d.failureReported)  // once, not on every drawing
      diagnostics().say("renderer: SVG art does not draw: " + messageOf(error));
    d.failureReported = true;
    g_clear_error(&error);
  }
}

void SvgPainter::dropUnused(std::uint64_t since) {
  std::erase_if(seen_, [&](const auto& kv) { return kv.second.used < since; });
}

}  // namespace rt
