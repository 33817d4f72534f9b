#pragma once
// The program's window: a GTK window titled after the game whose client
// area shows the stage, scaled uniformly and centred with bars where it
// does not fill the window. It redraws only the parts of the stage that
// changed, mapped through the letterbox.
//
// Native views laid over the stage (the advertisement panel's web view) go
// into `overlay()` and follow `letterbox()`; `onLayoutChanged` tells them
// when the window's size moved the stage.
#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "app/letterbox.hpp"
#include "runtime/renderer.hpp"
#include "runtime/stage.hpp"

namespace app {

class StageWindow {
 public:
  StageWindow(const char* title, int stageWidth, int stageHeight);
  ~StageWindow();
  StageWindow(const StageWindow&) = delete;
  StageWindow& operator=(const StageWindow&) = delete;

  // What to draw; until then the window shows only its bars' colour.
  void attach(rt::Stage& stage, rt::Renderer& renderer);
  void detach();
  void show();

  // Queues a redraw of every area the stage reports changed since the last
  // call; nothing when nothing changed.
  void redrawDamage();

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  GtkOverlay* overlay() const { return GTK_OVERLAY(overlay_); }
  GtkWidget* drawingArea() const { return area_; }
  const Letterbox& letterbox() const { return letterbox_; }
  void onLayoutChanged(std::function<void()> listener) { layoutListeners_.push_back(std::move(listener)); }
  // Called once, just after the stage is first drawn.
  void whenFirstDrawn(std::function<void()> listener) { firstDrawn_ = std::move(listener); }

 private:
  static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static void onSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
  void draw(cairo_t* cr);

  int stageWidth_, stageHeight_;
  GtkWidget* window_ = nullptr;
  GtkWidget* overlay_ = nullptr;
  GtkWidget* area_ = nullptr;
  Letterbox letterbox_;
  rt::Stage* stage_ = nullptr;
  rt::Renderer* renderer_ = nullptr;
  std::vector<std::function<void()>> layoutListeners_;
  std::function<void()> firstDrawn_;
};

}  // namespace app
