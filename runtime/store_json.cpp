#include "runtime/store_json.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace rt::store_json {
namespace {

using json = nlohmann::json;

// --- Reading -----------------------------------------------------------------

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `t` is a whole JSON number: -?(0|[1-9]d*)(.d+)?([eE][+-]?d+)?
bool isNumberToken(std::string_view t) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    return i > from;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') ++i;
  else if (!digits()) return false;
  if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

double decimalValue(std::string_view t) {
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
  return ::strtod_l(std::string(t).c_str(), nullptr, cLocale);
}

// The parser refuses a number beyond a double's range. The language reads
// it as an infinity, so each such number is put as a 0 of its sign in a
// copy of the text, and `infinities` says, for each number in the order
// the parser meets them, which were such (and their sign: +1 or -1).
std::string withInfinitiesMarked(const std::string& text, std::vector<int>& infinities) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {  // a string, escapes and all, is copied as it is
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      out.append(text, i, end - i);
      i = end;
      continue;
    }
    if (c != '-' && !isDigit(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (isDigit(text[end]) || std::string_view("+-.eE").find(text[end]) != std::string_view::npos))
      ++end;
    const std::string_view token(text.data() + i, end - i);
    const bool infinite = isNumberToken(token) && !std::isfinite(decimalValue(token));
    infinities.push_back(infinite ? (c == '-' ? -1 : 1) : 0);
    out += infinite ? (c == '-' ? "-0" : "0") : token;
    i = end;
  }
  return out;
}

// The language's value of a JSON value, kept whole: objects become dynamic
// objects, arrays arrays. The nesting was checked before, so the recursion
// is bounded.
Value fromJson(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return Value::null();
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer: return Value(j.get<std::int64_t>());
    case json::value_t::number_unsigned: {
      // The parser gives every non-negative integer as unsigned.
      const auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Value(static_cast<std::int64_t>(u));
      return Value(static_cast<double>(u));
    }
    case json::value_t::number_float: return Value(j.get<double>());
    case json::value_t::string: return Value(j.get<std::string>());
    case json::value_t::array: {
      auto array = std::make_shared<Array>();
      for (const json& element : j) array->push(fromJson(element));
      return Value(array);
    }
    case json::value_t::object: {
      auto object = std::make_shared<DynamicObject>();
      for (const auto& [key, value] : j.items()) object->set(key, fromJson(value));
      return Value(object);
    }
    default: return Value::null();  // binary and discarded: the parser makes neither from text
  }
}

// --- Writing -----------------------------------------------------------------

// Raised as soon as the text grows past its bound.
struct TooLarge {};

class Writer {
 public:
  Writer(int indent, std::size_t maxBytes, int maxNesting)
      : indent_(indent), maxBytes_(maxBytes), maxNesting_(maxNesting) {}

  std::string text(const DynamicObject& data) {
    out_.clear();
    writeObject(data, 1);
    out_ += '\n';
    check();
    return std::move(out_);
  }

 private:
  // Writes `v` at `level` (the top object is 1); false, with nothing
  // written, when it is not kept.
  bool write(const Value& v, int level) {
    const std::size_t start = out_.size();
    bool kept = true;
    switch (v.kind()) {
      case Value::Kind::Undefined: kept = false; break;
      case Value::Kind::Null: out_ += "null"; break;
      case Value::Kind::Boolean: out_ += v.asBoolean() ? "true" : "false"; break;
      case Value::Kind::Integer: out_ += std::to_string(v.asInteger()); break;
      case Value::Kind::Number: {
        const double d = v.toNumber();
        out_ += std::isfinite(d) ? numberText(d) : "null";
        break;
      }
      case Value::Kind::String: writeString(v.asString()); break;
      case Value::Kind::Object:
        if (level > maxNesting_) kept = false;
        else if (auto array = v.as<Array>()) kept = writeArray(*array, level);
        else if (auto object = v.as<DynamicObject>()) kept = writeObject(*object, level);
        else kept = false;
        break;
    }
    if (!kept) out_.resize(start);
    check();
    return kept;
  }

  bool writeArray(const Array& array, int level) {
    // Every element takes a byte and a separator at the least.
    if (array.length() > maxBytes_ / 2 + 1) throw TooLarge{};
    out_ += '[';
    for (std::size_t i = 0; i < array.length(); ++i) {
      if (i) out_ += ',';
      breakLine(level + 1);
      const Value item = array.get(i);
      if (item.isUndefined()) out_ += "null";
      else if (!write(item, level + 1)) return false;
    }
    if (array.length()) breakLine(level);
    out_ += ']';
    return true;
  }

  bool writeObject(const DynamicObject& object, int level) {
    out_ += '{';
    bool first = true;
    for (const auto& [key, item] : object.properties()) {
      if (item.isUndefined()) continue;
      const std::size_t start = out_.size();
      if (!first) out_ += ',';
      breakLine(level + 1);
      writeString(key);
      out_ += indent_ >= 0 ? ": " : ":";
      if (!write(item, level + 1)) {
        // The top object leaves out what it cannot keep; deeper, the
        // whole value goes.
        if (level > 1) return false;
        out_.resize(start);
        continue;
      }
      first = false;
    }
    if (!first) breakLine(level);
    out_ += '}';
    return true;
  }

  void breakLine(int level) {
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(std::size_t(indent_) * std::size_t(level - 1), ' ');
  }

  // Strings that are not valid UTF-8 are written with replacement
  // characters rather than failing the whole flush.
  void writeString(const std::string& s) { out_ += json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

  void check() const {
    if (out_.size() > maxBytes_) throw TooLarge{};
  }

  int indent_;
  std::size_t maxBytes_;
  int maxNesting_;
  std::string out_;
};

}  // namespace

Reading read(const std::string& text, int maxNesting) {
  std::vector<int> infinities;
  const std::string marked = withInfinitiesMarked(text, infinities);
  Reading r;
  std::size_t numbers = 0;
  const json::parser_callback_t measure = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
      r.nesting = std::max(r.nesting, depth + 1);
    if (event == json::parse_event_t::value && parsed.is_number() && numbers < infinities.size()) {
      if (const int sign = infinities[numbers]) parsed = sign * std::numeric_limits<double>::infinity();
      ++numbers;
    }
    return true;
  };
  const json parsed = json::parse(marked, measure, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return r;
  if (r.nesting > maxNesting) {
    r.kind = Reading::Kind::TooDeep;
    return r;
  }
  r.kind = Reading::Kind::Values;
  r.data = std::make_shared<DynamicObject>();
  for (const auto& [key, j] : parsed.items()) r.data->set(key, fromJson(j));
  return r;
}

std::optional<std::string> write(const DynamicObject& data, std::size_t maxBytes, int maxNesting) {
  for (const int indent : {2, -1}) {
    try {
      return Writer(indent, maxBytes, maxNesting).text(data);
    } catch (const TooLarge&) {
    }
  }
  return std::nullopt;
}

std::string numberText(double d) {
  if (d == 0) return std::signbit(d) ? "-0.0" : "0";
  const std::string sign = d < 0 ? "-" : "";
  d = std::fabs(d);
  char buf[512];
  // The shortest digits that read back the same, and where the point goes.
  const auto sci = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  const std::string_view s(buf, std::size_t(sci.ptr - buf));
  const std::size_t e = s.find('e');
  const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  std::string digits;
  for (const char c : s.substr(0, e))
    if (c != '.') digits += c;
  const int k = int(digits.size());

  const auto fixed = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  std::string best(buf, fixed.ptr);
  const auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  consider(digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + std::to_string(exponent));
  consider(digits + "e" + std::to_string(exponent - (k - 1)));
  return sign + best;
}

}  // namespace rt::store_json
