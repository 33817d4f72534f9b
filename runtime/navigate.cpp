/*
 * Opens a request's url through the running services' launcher; the second argument changes
 * nothing.
 */
#include "runtime/navigate.hpp"

#include "runtime/services.hpp"

namespace rt {

void navigateToURL(const URLRequest& request, const Value&) {
  Services* services = Services::running();
  if (!services || !services->launcher()) return;
  services->launcher()->open(request.url);
}

}  // namespace rt
