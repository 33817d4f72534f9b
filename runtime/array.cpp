// Arrays (declared with the values they hold, in value.hpp).
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "runtime/value.hpp"

namespace rt {
namespace {

bool isWholeInRange(double d) {
  return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0;
}

}  // namespace

std::string Array::toString() const {
  // One comma per element at the least: past this, no memory holds the text.
  constexpr std::size_t kMaxShown = std::size_t{1} << 28;
  if (length_ > kMaxShown) throw std::length_error("an array of " + std::to_string(length_) + " elements shown as text");
  std::string out;
  for (std::size_t i = 0; i < length_; ++i) {
    if (i) out += ',';
    const Value v = get(i);
    if (!v.isUndefined() && !v.isNull()) out += v.toString();
  }
  return out;
}

Value Array::get(std::size_t index) const {
  if (index < items_.size()) return items_[index];
  const auto far = farOnes_.find(index);
  return far == farOnes_.end() ? Value() : far->second;
}

void Array::set(std::size_t index, Value v) {
  if (index > kMaxIndex) return;
  length_ = std::max(length_, index + 1);
  if (index < items_.size()) {
    items_[index] = std::move(v);
    return;
  }
  // Close to the end of the row: the row grows, taking in the far elements
  // it reaches. Further: kept on its own, so memory follows what was
  // written, not the index.
  constexpr std::size_t kNear = 1024;
  if (index - items_.size() > kNear) {
    farOnes_[index] = std::move(v);
    return;
  }
  items_.resize(index + 1);
  items_[index] = std::move(v);
  while (!farOnes_.empty() && farOnes_.begin()->first < items_.size()) {
    items_[farOnes_.begin()->first] = std::move(farOnes_.begin()->second);
    farOnes_.erase(farOnes_.begin());
  }
}

namespace {
// The element that `a[index]` names. The language looks up the property
// named by the index's string form, which is an element only when it is a
// whole number's own form: a[1.0] and a["1"] are element 1; a["01"],
// a[true] and a[null] are no element at all.
std::optional<std::size_t> elementIndex(const Value& index) {
  double d = index.toNumber();
  if (!index.isNumber()) {
    if (!index.isString() && !index.isObject()) return std::nullopt;
    if (numberToString(d) != index.toString()) return std::nullopt;
  }
  if (!isWholeInRange(d) || d < 0 || d > double(Array::kMaxIndex)) return std::nullopt;
  return static_cast<std::size_t>(d);
}
}  // namespace

Value Array::get(const Value& index) const {
  const auto at = elementIndex(index);
  return at ? get(*at) : Value();
}

void Array::set(const Value& index, Value v) {
  if (const auto at = elementIndex(index)) set(*at, std::move(v));
}

}  // namespace rt
