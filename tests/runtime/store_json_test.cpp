// A store's text and its values, in memory: numbers at the edges of a
// double, and text that was read always fitting when written back.
#include "runtime/store_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

namespace json = rt::store_json;
using rt::Value;

constexpr std::size_t kBound = 1 << 20;
constexpr int kNesting = 64;

TEST(StoreJson, NumbersAreWrittenInTheirShortestFormThatReadsBackTheSame) {
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {3, "3"},           {-3, "-3"},        {100000, "1e5"},         {1e20, "1e20"},
      {1.5e21, "15e20"},  {0.25, "0.25"},    {1.5e-7, "15e-8"},       {0.1, "0.1"},
      {-0.0, "-0.0"},     {0, "0"},          {123456789, "123456789"}, {1e300, "1e300"},
      {5e-324, "5e-324"}, {std::numeric_limits<double>::max(), "17976931348623157e292"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = json::numberText(c.number);
    EXPECT_EQ(text, c.text);
    const double back = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(back, c.number);
    EXPECT_EQ(std::signbit(back), std::signbit(c.number));
  }
}

TEST(StoreJson, NumbersBeyondADoubleReadAsInfinities) {
  const std::string digits400 = "1" + std::string(400, '0');
  const auto r = json::read(R"({"maxScore": 7, "Score": 1e400, "low": -1E+999, "list": [1, 2e308, "1e400"], "big": )" +
                                digits400 + "}",
                            kNesting);
  ASSERT_EQ(r.kind, json::Reading::Kind::Values);
  const rt::DynamicObject& data = *r.data;
  EXPECT_EQ(data.get("maxScore").toNumber(), 7);
  EXPECT_EQ(data.get("Score").toNumber(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(data.get("low").toNumber(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(data.get("big").toNumber(), std::numeric_limits<double>::infinity());
  auto list = data.get("list").as<rt::Array>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->toString(), "1,Infinity,1e400") << "a string that looks like one stays a string";

  // What is not JSON stays so, however large its numbers.
  EXPECT_EQ(json::read(R"({"Score": 1e400,})", kNesting).kind, json::Reading::Kind::NotAnObject);
  EXPECT_EQ(json::read("1e400", kNesting).kind, json::Reading::Kind::NotAnObject);
  // Infinities are written as the language's JSON writer has them.
  EXPECT_NE(json::write(data, kBound, kNesting)->find("\"Score\": null"), std::string::npos);
}

// A million bytes of 1e5, just under the bound: read, and written back in
// no more room than it took.
TEST(StoreJson, TextThatWasReadFitsWhenWrittenBack) {
  std::string text = R"({"a":[1e5)";
  while (text.size() < kBound - 8) text += ",1e5";
  text += "]}";
  ASSERT_LE(text.size(), kBound);
  const auto r = json::read(text, kNesting);
  ASSERT_EQ(r.kind, json::Reading::Kind::Values);
  const auto written = json::write(*r.data, kBound, kNesting);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, text + "\n");
}

TEST(StoreJson, AnArrayWithAFarElementIsTooLargeToWriteAndTakesNoMemory) {
  rt::DynamicObject data;
  auto far = std::make_shared<rt::Array>();
  far->set(Value(4e9), Value(1));
  data.set("far", far);
  EXPECT_FALSE(json::write(data, kBound, kNesting).has_value());
}

}  // namespace
