#pragma once
// No text of the advertisement page reaches the X selections. WebKit hands
// whatever the page selects to PRIMARY, also a selection made by script
// without a tap, and a copy on a tap to CLIPBOARD, and no setting of
// WebKit stops either. Nothing else in the program owns a selection, so a
// selection this process comes to own holds the page's text: it is given up
// as soon as GDK reports the new owner, before any other program's request
// for its content is answered (the X server reports the change to this
// process before it passes on a request made after it).
#include <gtk/gtk.h>

#include <functional>
#include <utility>
#include <vector>

namespace app {

class PageSelectionGuard {
 public:
  // `refused` hears the name of each selection given up.
  PageSelectionGuard(GdkDisplay* display, std::function<void(const char*)> refused);
  ~PageSelectionGuard();
  PageSelectionGuard(const PageSelectionGuard&) = delete;
  PageSelectionGuard& operator=(const PageSelectionGuard&) = delete;

 private:
  static void onOwnerChange(GtkClipboard* clipboard, GdkEventOwnerChange* event, gpointer self);

  GdkDisplay* display_;
  std::function<void(const char*)> refused_;
  std::vector<std::pair<GtkClipboard*, gulong>> watched_;
};

}  // namespace app
