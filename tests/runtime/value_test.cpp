/*
 * Checks how rt::Value compares and converts, and how rt::Array treats indexes, against fixed
 * expected results. Two tests walk tables whose rows give the inputs beside the expected answers,
 * and a scoped trace names the failing row. The array tests instead build up one array step by
 * step, so each expectation there depends on the writes before it. The last test covers the
 * conversion from double to 32-bit int by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "runtime/value.hpp"

using rt::Value;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One table row. The four results are stated separately because none follows from the others: with
// NaN on a side, all four are false.
struct Comparison {
  Value a, b;
  bool loose, strict, less, greater;
};

TEST(Value, EqualityAndOrderingFollowTheLanguage) {
  auto arr = std::make_shared<rt::Array>(std::vector<Value>{Value(2)});
  const Comparison table[] = {
      // a             b               ==     ===    <      >
      {Value("2"), Value(2), true, false, false, false},
      {Value(3), Value(3.0), true, true, false, false},
      {Value(), Value(0), false, false, false, false},  // undefined < 0 is false
      {Value(-1), Value(0), false, false, true, false},  // -1 > 0 is false
      {Value(), Value(rt::Null{}), true, false, false, false},
      {Value(kNaN), Value(kNaN), false, false, false, false},
      {Value(true), Value(1), true, false, false, false},
      {Value(false), Value("0"), true, false, false, false},
      {Value("See"), Value("See"), true, true, false, false},
      {Value("See"), Value("Repeat"), false, false, false, true},
      {Value("abc"), Value(1), false, false, false, false},  // NaN on one side
      {Value(rt::Null{}), Value(0), false, false, false, false},
      {Value(rt::Null{}), Value(1), false, false, true, false},
      {Value(""), Value(0), true, false, false, false},
      {Value(" 7 "), Value(7), true, false, false, false},
      {Value("0x10"), Value(16), true, false, false, false},
      {Value(arr), Value(2), true, false, false, false},  // [2] == 2 through its string
      {Value(arr), Value(arr), true, true, false, false},
      {Value(2), Value("10"), false, false, true, false},  // numeric, not string order
      {Value("2"), Value("10"), false, false, false, true},  // two strings: string order
      {Value(25), Value(-1), false, false, false, true},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
    EXPECT_EQ(rt::looseEquals(c.a, c.b), c.loose);
    // Loose equality has to give the same answer with the sides swapped, whichever side needs
    // converting. Ordering is checked only as the row gives it.
    EXPECT_EQ(rt::looseEquals(c.b, c.a), c.loose);
    EXPECT_EQ(rt::strictEquals(c.a, c.b), c.strict);
    EXPECT_EQ(rt::looseLess(c.a, c.b), c.less);
    EXPECT_EQ(rt::looseGreater(c.a, c.b), c.greater);
  }
}

// Truth does not follow from the number: the string "0" converts to 0 yet is true, while the empty
// string also converts to 0 and is false.
TEST(Value, TruthAndConversions) {
  struct Case {
    Value v;
    bool truth;
    std::string text;
    double number;
  };
  const Case table[] = {
      {Value(), false, "undefined", kNaN},
      {Value(rt::Null{}), false, "null", 0},
      {Value(false), false, "false", 0},
      {Value(true), true, "true", 1},
      {Value(0), false, "0", 0},
      {Value(0.0), false, "0", 0},
      {Value(kNaN), false, "NaN", kNaN},
      {Value(""), false, "", 0},
      {Value("0"), true, "0", 0},
      {Value(-1), true, "-1", -1},
      {Value(3.0), true, "3", 3},
      {Value(25), true, "25", 25},
      {Value(0.1), true, "0.1", 0.1},
      {Value(1e21), true, "1e+21", 1e21},
      {Value(123456789012.0), true, "123456789012", 123456789012.0},
      {Value(1.5e-7), true, "1.5e-7", 1.5e-7},
      {Value(-0.5), true, "-0.5", -0.5},
      {Value("Нет"), true, "Нет", kNaN},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.v.toBoolean(), c.truth);
    EXPECT_EQ(c.v.toString(), c.text);
    // NaN is unequal even to itself, so an equality check would fail on the rows that expect it.
    if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(c.v.toNumber()));
    else EXPECT_EQ(c.v.toNumber(), c.number);
  }
}

TEST(Value, PlusOneCountsAsNumbers) {
  EXPECT_TRUE(strictEquals(Value(0).plusOne(), Value(1)));
  EXPECT_TRUE(Value(0).plusOne().isInteger());
  EXPECT_EQ(Value(2.0).plusOne().toString(), "3");
  EXPECT_EQ(Value("4").plusOne().toString(), "5");  // numeric, not "41"
  // Undefined converts to NaN, and adding one leaves it NaN.
  EXPECT_TRUE(std::isnan(Value().plusOne().toNumber()));
}

TEST(Value, ArraysReadUndefinedPastTheEndAndGrowOnWrite) {
  rt::Array a;
  EXPECT_TRUE(a.get(Value(0)).isUndefined());
  // Writing index 2 of an empty array makes the length 3. Indexes 0 and 1 read as undefined but
  // join as empty text, hence ",,7".
  a.set(Value(2), Value(7));
  EXPECT_EQ(a.length(), 3u);
  EXPECT_TRUE(a.get(Value(1)).isUndefined());
  EXPECT_EQ(a.get(Value(2.0)).toString(), "7");
  EXPECT_TRUE(a.get(Value(-1)).isUndefined());
  EXPECT_TRUE(a.get(Value(1.5)).isUndefined());
  EXPECT_EQ(a.toString(), ",,7");
}

// An element far past the rest makes a long array with a hole, as in the
// language, and takes no more room than the element.
TEST(Value, AFarElementLeavesAHoleNotAnAllocation) {
  rt::Array a;
  a.push(Value(1));
  a.set(Value(4e9), Value(7));
  EXPECT_EQ(a.length(), 4000000001u);
  EXPECT_EQ(a.get(Value(4e9)).toString(), "7");
  EXPECT_TRUE(a.get(Value(5)).isUndefined());
  // A push goes to index length, here 4000000001, not to the first hole after the leading element.
  a.push(Value(8));
  EXPECT_EQ(a.get(Value(4000000001.0)).toString(), "8");
  a.set(Value(4294967295.0), Value(9));  // past the last index: no element
  EXPECT_EQ(a.length(), 4000000002u);
  // Joining 4000000002 elements would take 4000000001 commas alone, so the call throws instead of
  // building the text.
  EXPECT_THROW(a.toString(), std::length_error);

  // Writing on from the row reaches the far elements without losing them.
  rt::Array b;
  b.set(Value(3000), Value("far"));
  // Fills 0 to 2999 in order, right up to the element already at 3000, so the length stays 3001.
  for (int i = 0; i < 3000; ++i) b.set(Value(i), Value(i));
  EXPECT_EQ(b.length(), 3001u);
  EXPECT_EQ(b.get(Value(2999)).toString(), "2999");
  EXPECT_EQ(b.get(Value(3000)).toString(), "far");
}

// The fraction is dropped, then the rest is wrapped modulo 2^32 into the signed range: 1e10 - 2 *
// 4294967296 = 1410065408. 1e300 is a multiple of 2^32 and gives 0, as do NaN and the infinities.
TEST(Value, NumbersBecomeIntsAsTheLanguageConvertsThem) {
  const struct {
    double number;
    std::int32_t asInt;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {1e10, 1410065408},
               {-1e10, -1410065408},
               {2147483648.0, -2147483647 - 1},
               {4294967297.0, 1},
               {1e300, 0},
               {NAN, 0},
               {INFINITY, 0},
               {-INFINITY, 0}};
  for (const auto& c : cases) EXPECT_EQ(rt::numberToInt(c.number), c.asInt) << c.number;
}

}  // namespace
