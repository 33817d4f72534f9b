/*
 * Builds every test value twice, once for the runtime and once for the reference, then runs the
 * same operation on both halves and notes where the answers differ. makeValue reads its choices
 * from one Input, so the order of the reads decides what a string of bytes means. checkValueRules
 * makes two such pairs, carries on after a mismatch and joins all findings into one string.
 * sameNumber and identical do the comparing where plain equality would be too strict or too lax.
 */
#pragma once
// Untyped values against the language's rules: the bytes pick two values
// (numbers of every kind, numeric-looking and other strings, booleans,
// null, undefined, small arrays); every conversion, equality, ordering,
// `+ 1` and array read of the runtime must agree with language_reference.
// Returns what disagreed, or an empty string.
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/language_reference.hpp"
#include "runtime/value.hpp"

namespace fuzz {

namespace detail {

// Up to this magnitude every whole number has an exact double; 2^53 + 1 is the first that has
// none.
constexpr double kExact = 9007199254740992.0;  // 2^53

// Code points of every UTF-8 length, surrogates left out.
inline std::string randomText(Input& in) {
  static const std::uint32_t picks[] = {'0', '1', '9', 'a', 'z', ' ', ',', '.', '-', 0x7F, 0xE9, 0x43F, 0x7FF,
                                        0x800, 0x4E2D, 0xE000, 0xFF21, 0xFFFF, 0x10000, 0x1F431, 0x10FFFF};
  std::u16string out;
  for (int n = in.byte() % 6; n > 0; --n) {
    std::uint32_t cp = picks[in.byte() % (sizeof picks / sizeof picks[0])];
    // Above 0xFFFF a code point takes two UTF-16 units: 0x1F431 less 0x10000 is 0xF431, whose top
    // bits give 0xD83D and low ten bits 0xDC31.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return lang::toUtf8(out);
}

inline double interestingNumber(Input& in) {
  static const double picks[] = {0.0,   -0.0,   0.5,     1,        -1,      3,      1e21,   1e-7,  1e-6,
                                 123e20, NAN,   INFINITY, -INFINITY, kExact, kExact + 2, kExact - 1, 1e300,
                                 5e-324, 4294967295.0, 4294967294.0, 0.1 + 0.2, 1.7976931348623157e308};
  return picks[in.byte() % (sizeof picks / sizeof picks[0])];
}

// Both halves must stand for the same value, or every comparison built on them reports a false
// mismatch.
struct Pair {
  rt::Value runtime;
  lang::Value reference;
};

inline Pair number(double d) { return {rt::Value(d), lang::Value(d)}; }
// The reference gets its text decoded from the very UTF-8 bytes that the runtime gets.
inline Pair text(const std::string& s) { return {rt::Value(s), lang::Value(lang::fromUtf8(s))}; }

// depth limits the nesting: at 0 the modulus is 9, so the array case cannot be drawn and the
// recursion ends. Started at 2, it gives at most arrays within an array.
inline Pair makeValue(Input& in, int depth) {
  switch (in.byte() % (depth > 0 ? 10 : 9)) {
    case 0: return {rt::Value::undefined(), lang::Undefined{}};
    case 1: return {rt::Value::null(), lang::Null{}};
    case 2: {
      const bool b = in.byte() & 1;
      return {rt::Value(b), lang::Value(b)};
    }
    case 3: {
      // Integers as the runtime keeps them; the language sees doubles.
      const std::int64_t i = (in.byte() & 1) ? std::int64_t(std::int8_t(in.byte())) : std::int64_t(in.u64());
      const rt::Value v(i);
      // The cast rounds where it must: 2^53 + 1 becomes 2^53, and the runtime's value has to
      // behave like that double.
      return {v, lang::Value(static_cast<double>(i))};
    }
    case 4: return number(in.f64());
    case 5: return number(interestingNumber(in));
    case 6: return text(randomText(in));
    case 7:
      if (in.byte() & 1) return text("0x" + in.from("0123456789abcdefABCDEF", 20));
      // The letters allow pieces of hex, exponents, Infinity and NaN, mostly malformed, with white
      // space anywhere.
      return text(in.from(" \t\n0123456789+-.eExXaAfFbBIinfinityNa", 20));
    case 8: return text(lang::toUtf8(lang::numberToString(in.byte() & 1 ? interestingNumber(in) : in.f64())));
    default: {
      auto runtimeArray = std::make_shared<rt::Array>();
      auto referenceArray = std::make_shared<lang::ArrayObject>();
      for (int n = in.byte() % 4; n > 0; --n) {
        Pair e = makeValue(in, depth - 1);
        runtimeArray->push(e.runtime);
        referenceArray->elements.push_back(e.reference);
      }
      return {rt::Value(runtimeArray), lang::Value(lang::Object(referenceArray))};
    }
  }
}

// Unlike ==, takes NaN as equal to NaN and tells 0.0 from -0.0.
inline bool sameNumber(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// The same value: same kind and contents, the same object.
inline bool identical(const rt::Value& x, const rt::Value& y) {
  if (x.kind() != y.kind()) return false;
  // Numbers go through sameNumber, since an element holding NaN must count as identical to itself.
  if (x.isNumber()) return sameNumber(x.toNumber(), y.toNumber());
  if (x.isObject()) return x.asObject() == y.asObject();
  return rt::strictEquals(x, y);
}

inline std::string describe(const rt::Value& v) {
  std::ostringstream os;
  os << v.kindName() << " ";
  if (v.kind() == rt::Value::Kind::Number) {
    char buf[40];
    // Seventeen significant digits tell any two doubles apart, so 0.1 + 0.2 does not show as 0.3.
    std::snprintf(buf, sizeof buf, "%.17g", v.toNumber());
    os << buf;
  } else {
    os << '"' << v.toString() << '"';
  }
  return os.str();
}

}  // namespace detail

inline std::string checkValueRules(const std::uint8_t* data, std::size_t size) {
  using namespace detail;
  Input in(data, size);
  const Pair a = makeValue(in, 2);
  // Sometimes the same object on both sides, for identity.
  const Pair b = (in.byte() % 8 == 0) ? a : makeValue(in, 2);
  std::ostringstream why;
  const auto fail = [&](const char* what) { why << what << " of " << describe(a.runtime) << " and " << describe(b.runtime) << "; "; };

  // One number type: an integer beyond 2^53 is not kept as one.
  if (a.runtime.isInteger() && std::fabs(double(a.runtime.asInteger())) > kExact) fail("an inexact integer");

  if (a.runtime.toBoolean() != lang::toBoolean(a.reference)) fail("toBoolean");
  if (!sameNumber(a.runtime.toNumber(), lang::toNumber(a.reference))) fail("toNumber");
  if (a.runtime.toString() != lang::toUtf8(lang::toString(a.reference))) fail("toString");

  if (rt::looseEquals(a.runtime, b.runtime) != lang::looseEquals(a.reference, b.reference)) fail("==");
  // Compares the runtime with itself, the operands swapped, without asking the reference.
  if (rt::looseEquals(a.runtime, b.runtime) != rt::looseEquals(b.runtime, a.runtime)) fail("== symmetry");
  if (rt::strictEquals(a.runtime, b.runtime) != lang::strictEquals(a.reference, b.reference)) fail("===");
  // Each ordering is checked on its own: with NaN neither < nor >= holds, so one is not the
  // negation of the other.
  if (rt::looseLess(a.runtime, b.runtime) != lang::less(a.reference, b.reference)) fail("<");
  if (rt::looseGreater(a.runtime, b.runtime) != lang::greater(a.reference, b.reference)) fail(">");
  if (rt::looseLessEqual(a.runtime, b.runtime) != lang::lessEqual(a.reference, b.reference)) fail("<=");
  if (rt::looseGreaterEqual(a.runtime, b.runtime) != lang::greaterEqual(a.reference, b.reference)) fail(">=");

  // Numbers read back from their own text.
  if (a.runtime.isNumber()) {
    const double d = a.runtime.toNumber();
    // The sign of zero is not expected to survive the text: for -0.0 the value to read back is
    // 0.0, which sameNumber would otherwise tell apart.
    if (!sameNumber(rt::stringToNumber(rt::numberToString(d)), d == 0 ? 0.0 : d)) fail("number text round trip");
  }

  // `+ 1` is numeric addition; a whole result stays an integer only while
  // exact.
  const rt::Value next = a.runtime.plusOne();
  if (!sameNumber(next.toNumber(), lang::toNumber(a.reference) + 1)) fail("+ 1");
  // Checked one way only: an integer result needs an integer operand and a magnitude within 2^53.
  // So 2^53 - 1 may give the integer 2^53, while 2^53 itself may not give an integer; a result
  // kept as a double passes here.
  if (next.isInteger() && !(a.runtime.isInteger() && std::fabs(next.toNumber()) <= kExact)) fail("+ 1 kind");

  if (auto array = a.runtime.as<rt::Array>()) {
    // Two layers of answer: an empty outer one means this key is not judged, an empty inner one
    // means the read must give undefined, and otherwise the inner one holds the index of the
    // element expected.
    if (auto expected = lang::elementIndex(array->length(), b.reference)) {
      const rt::Value got = array->get(b.runtime);
      if (*expected ? !identical(got, array->get(**expected)) : !got.isUndefined()) fail("array read");
    }
  }
  return why.str();
}

}  // namespace fuzz
