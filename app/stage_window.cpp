#include "app/stage_window.hpp"

#include <utility>

namespace app {
namespace {
// The bars beside a stage that does not fill the window.
constexpr double kBarBlack = 0.0;
// Below this the game is unplayable; the window may not shrink further.
constexpr int kMinimumWidth = 256;
constexpr int kMinimumHeight = 192;
}  // namespace

StageWindow::StageWindow(const char* title, int stageWidth, int stageHeight)
    : stageWidth_(stageWidth),
      stageHeight_(stageHeight),
      letterbox_(stageWidth, stageHeight, stageWidth, stageHeight) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), title);
  gtk_window_set_default_size(GTK_WINDOW(window_), stageWidth, stageHeight);

  overlay_ = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(window_), overlay_);

  area_ = gtk_drawing_area_new();
  gtk_widget_set_size_request(area_, kMinimumWidth, kMinimumHeight);
  gtk_widget_set_hexpand(area_, TRUE);
  gtk_widget_set_vexpand(area_, TRUE);
  gtk_container_add(GTK_CONTAINER(overlay_), area_);

  g_signal_connect(area_, "draw", G_CALLBACK(onDraw), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(onSizeAllocate), this);
}

StageWindow::~StageWindow() {
  detach();
  gtk_widget_destroy(window_);
}

void StageWindow::attach(rt::Stage& stage, rt::Renderer& renderer) {
  stage_ = &stage;
  renderer_ = &renderer;
  stage.takeDamage();  // the first drawing covers everything
  gtk_widget_queue_draw(area_);
}

void StageWindow::detach() {
  stage_ = nullptr;
  renderer_ = nullptr;
}

void StageWindow::show() { gtk_widget_show_all(window_); }

void StageWindow::redrawDamage() {
  if (!stage_ || !stage_->hasDamage()) return;
  const rt::Rectangle visible = stage_->bounds();
  for (const rt::Rectangle& r : stage_->takeDamage()) {
    rt::Rectangle onStage = r.intersected(visible);
    if (onStage.isEmpty()) continue;
    WidgetRect w = letterbox_.stageToWidget(onStage);
    gtk_widget_queue_draw_area(area_, w.x, w.y, w.width, w.height);
  }
}

gboolean StageWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  auto* w = static_cast<StageWindow*>(self);
  w->draw(cr);
  if (w->stage_ && w->firstDrawn_) std::exchange(w->firstDrawn_, nullptr)();
  return TRUE;
}

void StageWindow::onSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* w = static_cast<StageWindow*>(self);
  Letterbox next(allocation->width, allocation->height, w->stageWidth_, w->stageHeight_);
  if (next.scale() == w->letterbox_.scale() && next.offsetX() == w->letterbox_.offsetX() &&
      next.offsetY() == w->letterbox_.offsetY())
    return;
  w->letterbox_ = next;
  // GTK redraws the whole area after a new size; only the overlays follow.
  for (auto& listener : w->layoutListeners_) listener();
}

void StageWindow::draw(cairo_t* cr) {
  const rt::Rectangle area = letterbox_.stageArea();

  // Bars: the widget less the stage's area.
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(area_), gtk_widget_get_allocated_height(area_));
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_set_source_rgb(cr, kBarBlack, kBarBlack, kBarBlack);
  cairo_fill(cr);
  cairo_restore(cr);
  if (!stage_ || !renderer_) return;

  // What GTK asks for, as a stage region one stage pixel larger all round:
  // the cairo clip keeps the drawing inside the asked-for pixels, and the
  // margin keeps the region's own edge from smoothing into them.
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  rt::Rectangle region = letterbox_.widgetToStage(rt::Rectangle(x0, y0, x1 - x0, y1 - y0));
  region = rt::Rectangle(region.x - 1, region.y - 1, region.width + 2, region.height + 2).intersected(stage_->bounds());
  if (region.isEmpty()) return;

  cairo_save(cr);
  cairo_translate(cr, letterbox_.offsetX(), letterbox_.offsetY());
  cairo_scale(cr, letterbox_.scale(), letterbox_.scale());
  // Objects outside the stage (a panel moved out of sight) stay unseen.
  cairo_rectangle(cr, 0, 0, stageWidth_, stageHeight_);
  cairo_clip(cr);
  renderer_->renderRegion(cr, *stage_, region);
  cairo_restore(cr);
}

}  // namespace app
