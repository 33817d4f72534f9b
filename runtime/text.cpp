/*
 * Replaces a field's text, invalidating it only on a real change.
 */
#include "runtime/text.hpp"

namespace rt {

void TextField::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  invalidate();
}

}  // namespace rt
