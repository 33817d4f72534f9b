#include "runtime/value.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Objects compare and convert through their string form, as the language's
// ToPrimitive does for everything but dates.
Value toPrimitive(const Value& v) {
  if (!v.isObject()) return v;
  return Value(v.asObject()->toString());
}

}  // namespace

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

}  // namespace rt
