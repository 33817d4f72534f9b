#include "runtime/number_text.hpp"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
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

std::int32_t numberToInt(double d) {
  if (!std::isfinite(d)) return 0;
  const double wrapped = std::fmod(std::trunc(d), 4294967296.0);  // exact, within (-2^32, 2^32)
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped));
  return static_cast<std::int32_t>(bits);
}

}  // namespace rt
