#pragma once
// One game per user: the first start holds the store directory's lock for
// its whole run; a later start asks it to show its window and ends, so two
// copies never write their own versions of the same saves.
//
// The request goes over an abstract Unix socket named after the store
// directory (it vanishes with the process, leaving no file behind), and is
// heeded only from the same user. The lock alone decides who runs: a
// request that cannot be delivered only means no window is raised.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <filesystem>

#include "runtime/shared_object.hpp"

namespace app {

class SingleInstance {
 public:
  explicit SingleInstance(const std::filesystem::path& storeDirectory);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy of the game runs on this store directory; it
  // has been asked to show its window.
  bool first() const { return lock_.state() != rt::StoreDirectoryLock::State::Taken; }

  // From now on a later start brings `window` to the front.
  void raiseOnRequest(GtkWindow* window);

 private:
  static gboolean onRequest(GSocketService* service, GSocketConnection* connection, GObject* source,
                            gpointer window);

  rt::StoreDirectoryLock lock_;
  std::string socketName_;  // empty: no directory to name it after
  GSocketService* service_ = nullptr;
};

}  // namespace app
