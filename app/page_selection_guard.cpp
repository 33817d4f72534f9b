/*
 * Clears the primary selection or the clipboard of one display when a change of owner leaves it
 * with a window of this process, then reports its name to the callback.
 */
#include "app/page_selection_guard.hpp"

namespace app {

PageSelectionGuard::PageSelectionGuard(GdkDisplay* display, std::function<void(const char*)> refused)
    : display_(display), refused_(std::move(refused)) {
  for (GdkAtom selection : {GDK_SELECTION_PRIMARY, GDK_SELECTION_CLIPBOARD}) {
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(display_, selection);
    watched_.emplace_back(clipboard, g_signal_connect(clipboard, "owner-change", G_CALLBACK(onOwnerChange), this));
  }
}

PageSelectionGuard::~PageSelectionGuard() {
  for (auto [clipboard, handler] : watched_) g_signal_handler_disconnect(clipboard, handler);
}

// Only a window of this process is known to GDK as an owner.
void PageSelectionGuard::onOwnerChange(GtkClipboard* clipboard, GdkEventOwnerChange* event, gpointer self) {
  auto* guard = static_cast<PageSelectionGuard*>(self);
  if (event->reason != GDK_OWNER_CHANGE_NEW_OWNER) return;
  if (!gdk_selection_owner_get_for_display(guard->display_, event->selection)) return;
  // This leaves the selection without an owner here, so a report of the clearing itself stops at
  // the test above.
  gtk_clipboard_clear(clipboard);
  gchar* name = gdk_atom_name(event->selection);
  // The name is freed after this call: a callback that keeps it must copy it.
  guard->refused_(name);
  g_free(name);
}

}  // namespace app
