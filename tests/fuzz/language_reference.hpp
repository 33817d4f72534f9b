#pragma once
// The language's conversion, equality and ordering rules, written a second
// time from the rules themselves and in other ways than runtime/value.cpp,
// so the two can be checked against each other. Here every number is a
// double, strings are UTF-16, and an array is an object whose primitive
// form is its elements joined with commas.
//
// One simplification, shared with the runtime: white space around a
// numeric string is the ASCII set (tab, LF, VT, FF, CR, space), not the
// Unicode spaces.
#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace lang {

struct Undefined {
  bool operator==(const Undefined&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};
struct ArrayObject;
using Object = std::shared_ptr<const ArrayObject>;
using Value = std::variant<Undefined, Null, bool, double, std::u16string, Object>;
struct ArrayObject {
  std::vector<Value> elements;
};

inline locale_t cLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// --- Text ------------------------------------------------------------------

inline std::u16string fromUtf8(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + std::size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(n);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

inline std::string toUtf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

inline std::u16string ascii(const char* s) {
  std::u16string out;
  while (*s) out += char16_t(*s++);
  return out;
}

// --- Number to string: the fewest digits that read back as the number.
// For 1, 2, ... 17 digits, printf's rounding and its two neighbours in the
// last digit are tried (the nearest k digits need not read back while a
// neighbour does); of those that read back, the nearest wins. ----------------

inline std::u16string numberToString(double m) {
  if (std::isnan(m)) return ascii("NaN");
  if (m == 0) return ascii("0");
  if (m < 0) return u"-" + numberToString(-m);
  if (std::isinf(m)) return ascii("Infinity");
  std::string digits;
  int n = 0, k = 1;
  for (; k <= 17 && digits.empty(); ++k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", k - 1, m);
    const std::string text = buf;
    std::string nearest;
    for (char c : text.substr(0, text.find('e')))
      if (c != '.') nearest += c;
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    long double bestDistance = -1;
    for (int delta : {0, -1, 1}) {
      std::string d = nearest;
      int e = exponent;
      // d + delta in the last digit, carrying.
      int i = int(d.size()) - 1;
      if (delta > 0) {
        while (i >= 0 && d[std::size_t(i)] == '9') d[std::size_t(i--)] = '0';
        if (i < 0) {
          d = "1" + d.substr(0, d.size() - 1);
          ++e;
        } else {
          ++d[std::size_t(i)];
        }
      } else if (delta < 0) {
        while (i >= 0 && d[std::size_t(i)] == '0') d[std::size_t(i--)] = '9';
        if (i < 0 || (i == 0 && d[0] == '1' && k > 1)) continue;  // would lose a digit
        --d[std::size_t(i)];
      }
      const std::string candidate = d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(e);
      if (::strtod_l(candidate.c_str(), nullptr, cLocale()) != m) continue;
      const long double distance = std::fabs(::strtold_l(candidate.c_str(), nullptr, cLocale()) - (long double)m);
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        digits = d;
        n = e + 1;
      }
    }
  }
  --k;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  k = int(digits.size());
  std::string out;
  if (k <= n && n <= 21) {
    out = digits + std::string(std::size_t(n - k), '0');
  } else if (0 < n && n <= 21) {
    out = digits.substr(0, std::size_t(n)) + "." + digits.substr(std::size_t(n));
  } else if (-6 < n && n <= 0) {
    out = "0." + std::string(std::size_t(-n), '0') + digits;
  } else {
    const int e = n - 1;
    out = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + (e < 0 ? "-" : "+") +
          std::to_string(std::abs(e));
  }
  return ascii(out.c_str());
}

// --- String to number: the numeric-string grammar, matched piece by piece
// over the whole trimmed text; hexadecimal read by the C library, exactly
// rounded. -----------------------------------------------------------------

struct Cursor {
  const std::string& text;
  std::size_t at = 0;
  bool eat(char c) { return at < text.size() && text[at] == c ? (++at, true) : false; }
  bool eatAny(const char* set) { return at < text.size() && std::strchr(set, text[at]) && text[at] ? (++at, true) : false; }
  std::size_t eatAll(const char* set) {
    std::size_t n = 0;
    while (eatAny(set)) ++n;
    return n;
  }
};

// StrDecimalLiteral or HexIntegerLiteral, exactly the whole of `t`.
inline bool isNumericLiteral(const std::string& t) {
  static const char* digits = "0123456789";
  Cursor c{t};
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    c.at = 2;
    return c.eatAll("0123456789abcdefABCDEF") == t.size() - 2;
  }
  c.eatAny("+-");
  if (t.compare(c.at, std::string::npos, "Infinity") == 0) return true;
  const std::size_t whole = c.eatAll(digits);
  std::size_t fraction = 0;
  if (c.eat('.')) fraction = c.eatAll(digits);
  if (whole + fraction == 0) return false;
  if (c.eatAny("eE")) {
    c.eatAny("+-");
    if (c.eatAll(digits) == 0) return false;
  }
  return c.at == t.size();
}

inline double stringToNumber(const std::u16string& s) {
  std::string narrow;
  for (char16_t c : s) {
    if (c > 0x7F) return NAN;  // no non-ASCII character belongs to a number
    narrow += char(c);
  }
  static const char* space = "\t\n\v\f\r ";
  const std::size_t first = narrow.find_first_not_of(space);
  if (first == std::string::npos) return 0;
  const std::string literal = narrow.substr(first, narrow.find_last_not_of(space) - first + 1);
  if (!isNumericLiteral(literal)) return NAN;
  if (literal.find("Infinity") != std::string::npos) return literal[0] == '-' ? -INFINITY : INFINITY;
  return ::strtod_l(literal.c_str(), nullptr, cLocale());
}

// --- Conversions -------------------------------------------------------------

std::u16string toString(const Value& v);

inline std::u16string join(const ArrayObject& a) {
  std::u16string out;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    if (i) out += u',';
    const Value& e = a.elements[i];
    if (!std::holds_alternative<Undefined>(e) && !std::holds_alternative<Null>(e)) out += toString(e);
  }
  return out;
}

inline std::u16string toString(const Value& v) {
  if (std::holds_alternative<Undefined>(v)) return ascii("undefined");
  if (std::holds_alternative<Null>(v)) return ascii("null");
  if (auto b = std::get_if<bool>(&v)) return ascii(*b ? "true" : "false");
  if (auto d = std::get_if<double>(&v)) return numberToString(*d);
  if (auto s = std::get_if<std::u16string>(&v)) return *s;
  return join(*std::get<Object>(v));
}

// An array's valueOf is itself, so its primitive is its string form.
inline Value toPrimitive(const Value& v) {
  if (auto o = std::get_if<Object>(&v)) return join(**o);
  return v;
}

inline double toNumber(const Value& v) {
  if (std::holds_alternative<Undefined>(v)) return NAN;
  if (std::holds_alternative<Null>(v)) return 0;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto s = std::get_if<std::u16string>(&v)) return stringToNumber(*s);
  return stringToNumber(join(*std::get<Object>(v)));
}

inline bool toBoolean(const Value& v) {
  if (std::holds_alternative<Undefined>(v) || std::holds_alternative<Null>(v)) return false;
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto d = std::get_if<double>(&v)) return !(*d == 0 || std::isnan(*d));
  if (auto s = std::get_if<std::u16string>(&v)) return !s->empty();
  return true;
}

// --- Equality and ordering ---------------------------------------------------

inline bool strictEquals(const Value& x, const Value& y) {
  if (x.index() != y.index()) return false;
  if (auto a = std::get_if<double>(&x)) return *a == std::get<double>(y);  // NaN never, +0 == -0
  if (auto a = std::get_if<Object>(&x)) return *a == std::get<Object>(y);
  return x == y;
}

inline bool looseEquals(const Value& x, const Value& y) {
  if (x.index() == y.index()) return strictEquals(x, y);
  const bool xNullish = std::holds_alternative<Undefined>(x) || std::holds_alternative<Null>(x);
  const bool yNullish = std::holds_alternative<Undefined>(y) || std::holds_alternative<Null>(y);
  if (xNullish || yNullish) return xNullish && yNullish;
  if (std::holds_alternative<double>(x) && std::holds_alternative<std::u16string>(y)) return std::get<double>(x) == toNumber(y);
  if (std::holds_alternative<std::u16string>(x) && std::holds_alternative<double>(y)) return toNumber(x) == std::get<double>(y);
  if (std::holds_alternative<bool>(x)) return looseEquals(Value(toNumber(x)), y);
  if (std::holds_alternative<bool>(y)) return looseEquals(x, Value(toNumber(y)));
  if (std::holds_alternative<Object>(y)) return looseEquals(x, toPrimitive(y));
  if (std::holds_alternative<Object>(x)) return looseEquals(toPrimitive(x), y);
  return false;
}

// x < y: true, false, or nothing when NaN is involved. Strings compare by
// UTF-16 code units.
inline std::optional<bool> lessThan(const Value& x, const Value& y) {
  const Value px = toPrimitive(x), py = toPrimitive(y);
  if (std::holds_alternative<std::u16string>(px) && std::holds_alternative<std::u16string>(py))
    return std::get<std::u16string>(px) < std::get<std::u16string>(py);
  const double a = toNumber(px), b = toNumber(py);
  if (std::isnan(a) || std::isnan(b)) return std::nullopt;
  return a < b;
}

inline bool less(const Value& x, const Value& y) { return lessThan(x, y).value_or(false); }
inline bool greater(const Value& x, const Value& y) { return lessThan(y, x).value_or(false); }
inline bool lessEqual(const Value& x, const Value& y) {
  auto r = lessThan(y, x);
  return r.has_value() && !*r;
}
inline bool greaterEqual(const Value& x, const Value& y) {
  auto r = lessThan(x, y);
  return r.has_value() && !*r;
}

// a[p] on an array of `length` elements: the property named ToString(p),
// which is an element only when that name is the canonical form of an
// index below 2^32 - 1. Gives the element's index, or nothing for a read
// of undefined. (The "length" property is left out, as nullopt: the
// runtime's arrays do not have it.)
inline std::optional<std::optional<std::size_t>> elementIndex(std::size_t length, const Value& p) {
  const std::u16string name = toString(p);
  if (name == ascii("length")) return std::nullopt;
  const double n = stringToNumber(name);
  if (!(n >= 0 && n < 4294967295.0 && std::floor(n) == n) || numberToString(n) != name)
    return std::optional<std::size_t>();
  const auto index = static_cast<std::size_t>(n);
  return index < length ? std::optional<std::size_t>(index) : std::optional<std::size_t>();
}

}  // namespace lang
