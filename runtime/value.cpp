#include "runtime/value.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace rt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Objects compare and convert through their string form, as the language's
// ToPrimitive does for everything but dates.
Value toPrimitive(const Value& v) {
  if (!v.isObject()) return v;
  return Value(v.asObject()->toString());
}

bool isWholeInRange(double d) {
  return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0;
}

}  // namespace

double stringToNumber(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  s = s.substr(b, e - b);
  if (s.empty()) return 0.0;

  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    for (char c : s.substr(2))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return kNaN;
    // strtod rounds the whole value once; summing digit by digit rounded
    // at every step once past 2^53 (0x200000000000018 came out 8 short).
    return ::strtod_l(std::string(s).c_str(), nullptr, cLocale);
  }

  std::string_view body = s;
  bool negative = false;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body = body.substr(1);
  }
  if (body == "Infinity") return negative ? -INFINITY : INFINITY;

  // Decimal literal: digits [. digits] [e[+-]digits], or . digits [...].
  std::size_t i = 0, n = body.size();
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++intDigits;
  if (i < n && body[i] == '.') {
    ++i;
    while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return kNaN;
  if (i < n && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < n && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return kNaN;
  }
  if (i != n) return kNaN;
  std::string text(s);  // strtod needs a terminated string; sign included
  // The language's decimal point is '.', whatever the user's locale says
  // (GTK sets LC_NUMERIC from the environment: "2.5" read as 2 in ru_RU).
  return ::strtod_l(text.c_str(), nullptr, cLocale);
}

std::string numberToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  if (d == 0) return "0";
  std::string sign = d < 0 ? "-" : "";
  d = std::fabs(d);

  // Shortest round-trip digits and exponent, then the language's layout.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  auto epos = sci.find('e');
  std::string mant = sci.substr(0, epos);
  int exp10 = std::atoi(sci.c_str() + epos + 1);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  int k = static_cast<int>(digits.size());
  int n = exp10 + 1;  // position of the decimal point relative to the digits

  std::string out;
  if (k <= n && n <= 21) {
    out = digits + std::string(n - k, '0');
  } else if (0 < n && n <= 21) {
    out = digits.substr(0, n) + "." + digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out = "0." + std::string(-n, '0') + digits;
  } else {
    std::string e = (n - 1 >= 0 ? "+" : "-") + std::to_string(std::abs(n - 1));
    out = k == 1 ? digits + "e" + e : digits.substr(0, 1) + "." + digits.substr(1) + "e" + e;
  }
  return sign + out;
}

bool Value::toBoolean() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return false;
    case Kind::Boolean: return asBoolean();
    case Kind::Integer: return asInteger() != 0;
    case Kind::Number: {
      double d = std::get<double>(v_);
      return !(d == 0 || std::isnan(d));
    }
    case Kind::String: return !asString().empty();
    case Kind::Object: return true;
  }
  return false;
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Undefined: return kNaN;
    case Kind::Null: return 0;
    case Kind::Boolean: return asBoolean() ? 1 : 0;
    case Kind::Integer: return static_cast<double>(asInteger());
    case Kind::Number: return std::get<double>(v_);
    case Kind::String: return stringToNumber(asString());
    case Kind::Object: return stringToNumber(asObject()->toString());
  }
  return kNaN;
}

std::string Value::toString() const {
  switch (kind()) {
    case Kind::Undefined: return "undefined";
    case Kind::Null: return "null";
    case Kind::Boolean: return asBoolean() ? "true" : "false";
    case Kind::Integer: return std::to_string(asInteger());
    case Kind::Number: return numberToString(std::get<double>(v_));
    case Kind::String: return asString();
    case Kind::Object: return asObject()->toString();
  }
  return {};
}

std::string_view Value::kindName() const {
  static constexpr std::string_view names[] = {"undefined", "null", "boolean", "int", "number", "string", "object"};
  return names[static_cast<int>(kind())];
}

Value Value::plusOne() const {
  if (isInteger() && asInteger() < (std::int64_t{1} << 53)) return Value(asInteger() + 1);
  double r = toNumber() + 1;
  if (isInteger()) return Value(r);
  return Value(r);
}

bool strictEquals(const Value& a, const Value& b) {
  using K = Value::Kind;
  if (a.isNumber() && b.isNumber()) {
    if (a.isInteger() && b.isInteger()) return a.asInteger() == b.asInteger();
    return a.toNumber() == b.toNumber();
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case K::Undefined:
    case K::Null: return true;
    case K::Boolean: return a.asBoolean() == b.asBoolean();
    case K::String: return a.asString() == b.asString();
    case K::Object: return a.asObject() == b.asObject();
    default: return false;
  }
}

bool looseEquals(const Value& a, const Value& b) {
  using K = Value::Kind;
  bool aNullish = a.isUndefined() || a.isNull();
  bool bNullish = b.isUndefined() || b.isNull();
  if (aNullish || bNullish) return aNullish && bNullish;
  if (a.isNumber() && b.isNumber()) return strictEquals(a, b);
  if (a.kind() == b.kind()) return strictEquals(a, b);
  if (a.isBoolean()) return looseEquals(Value(a.toNumber()), b);
  if (b.isBoolean()) return looseEquals(a, Value(b.toNumber()));
  if (a.isNumber() && b.isString()) return a.toNumber() == b.toNumber();
  if (a.isString() && b.isNumber()) return a.toNumber() == b.toNumber();
  if (a.kind() == K::Object) return looseEquals(toPrimitive(a), b);
  if (b.kind() == K::Object) return looseEquals(a, toPrimitive(b));
  return false;
}

namespace {
// The character of UTF-8 text at `i` as the language's UTF-16 code units
// order it: (unit, second unit of a pair or 0). False for bytes that are
// not a whole UTF-8 character.
bool utf16Key(const std::string& s, std::size_t i, std::pair<std::uint32_t, std::uint32_t>& key) {
  const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned b = byte(i);
  const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length == 0) return false;
  std::uint32_t cp = length == 1 ? b : b & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + std::size_t(k)) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (byte(i + std::size_t(k)) & 0x3F);
  }
  if (cp < 0x10000) key = {cp, 0};
  else key = {0xD800 + ((cp - 0x10000) >> 10), 0xDC00 + (cp & 0x3FF)};
  return true;
}

// Strings order by UTF-16 code units in the language. UTF-8's byte order is
// code point order, which differs where a character beyond U+FFFF (a
// surrogate pair, D800-DBFF first) meets one from U+E000 to U+FFFF.
bool utf16Less(const std::string& a, const std::string& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ib == b.end()) return false;
  if (ia == a.end()) return true;
  // Both differing characters start where the shared prefix's last one ends.
  const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::size_t at = static_cast<std::size_t>(ia - a.begin());
  while (at > 0 && (continues(a[at]) || continues(b[at]))) --at;
  std::pair<std::uint32_t, std::uint32_t> ka, kb;
  if (utf16Key(a, at, ka) && utf16Key(b, at, kb)) return ka < kb;
  return static_cast<unsigned char>(*ia) < static_cast<unsigned char>(*ib);
}

// The language's abstract relational comparison: true, false, or undefined
// (NaN involved), returned as 1, 0, -1.
int compareLess(const Value& x, const Value& y) {
  Value px = toPrimitive(x), py = toPrimitive(y);
  if (px.isString() && py.isString()) return utf16Less(px.asString(), py.asString()) ? 1 : 0;
  if (px.isInteger() && py.isInteger()) return px.asInteger() < py.asInteger() ? 1 : 0;
  double a = px.toNumber(), b = py.toNumber();
  if (std::isnan(a) || std::isnan(b)) return -1;
  return a < b ? 1 : 0;
}
}  // namespace

bool looseLess(const Value& a, const Value& b) { return compareLess(a, b) == 1; }
bool looseGreater(const Value& a, const Value& b) { return compareLess(b, a) == 1; }
bool looseLessEqual(const Value& a, const Value& b) { return compareLess(b, a) == 0; }
bool looseGreaterEqual(const Value& a, const Value& b) { return compareLess(a, b) == 0; }

std::int32_t numberToInt(double d) {
  if (!std::isfinite(d)) return 0;
  const double wrapped = std::fmod(std::trunc(d), 4294967296.0);  // exact, within (-2^32, 2^32)
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped));
  return static_cast<std::int32_t>(bits);
}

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

Value DynamicObject::get(const std::string& key) const {
  auto it = props_.find(key);
  return it == props_.end() ? Value() : it->second;
}

void DynamicObject::set(const std::string& key, Value v) { props_[key] = std::move(v); }

}  // namespace rt
