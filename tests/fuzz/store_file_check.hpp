#pragma once
// Bytes as the store's file at start-up. Opening the store never fails
// the program: a file that is a JSON object, nested no deeper than a store
// reads, gives every key with its value, each exactly (objects as dynamic
// objects, arrays as arrays); anything else is moved aside intact and the
// store starts empty. Whatever was read survives a flush and a restart
// unchanged. Returns what went wrong, or an empty string.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "runtime/diagnostics.hpp"
#include "runtime/shared_object.hpp"
#include "runtime/value.hpp"
#include "tests/support/temp_dir.hpp"

namespace fuzz {

namespace detail {

// One scratch directory per process, in memory where it can be (each
// flush syncs), removed at exit.
inline const std::filesystem::path& scratch() {
  static TempDir dir(TempDir::Place::Memory);
  return dir.path();
}

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a store must make of one JSON value.
inline bool matches(const nlohmann::json& j, const rt::Value& v) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return v.isNull();
    case nlohmann::json::value_t::boolean: return v.isBoolean() && v.asBoolean() == j.get<bool>();
    case nlohmann::json::value_t::string: return v.isString() && v.asString() == j.get<std::string>();
    case nlohmann::json::value_t::number_integer:
      return v.isNumber() && v.toNumber() == static_cast<double>(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return v.isNumber() && v.toNumber() == static_cast<double>(j.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
      const double d = j.get<double>();
      return v.kind() == rt::Value::Kind::Number && v.toNumber() == d && std::signbit(v.toNumber()) == std::signbit(d);
    }
    case nlohmann::json::value_t::array: {
      auto array = v.as<rt::Array>();
      if (!array || array->length() != j.size()) return false;
      for (std::size_t i = 0; i < j.size(); ++i)
        if (!matches(j[i], array->get(i))) return false;
      return true;
    }
    case nlohmann::json::value_t::object: {
      auto object = v.as<rt::DynamicObject>();
      if (!object || object->properties().size() != j.size()) return false;
      for (const auto& [key, value] : j.items())
        if (!object->has(key) || !matches(value, object->get(key))) return false;
      return true;
    }
    default: return false;
  }
}

// How deep arrays and objects nest, the value itself counted.
inline int nesting(const nlohmann::json& j) {
  if (!j.is_array() && !j.is_object()) return 0;
  int deepest = 0;
  for (const auto& e : j) deepest = std::max(deepest, nesting(e));
  return deepest + 1;
}

// Whether the reference parser stops at a number beyond a double's range.
inline bool beyondDouble(const std::string& bytes) {
  try {
    const auto parsed = nlohmann::json::parse(bytes);
    (void)parsed;
  } catch (const nlohmann::json::out_of_range& e) {
    return e.id == 406;
  } catch (const nlohmann::json::exception&) {
  }
  return false;
}

// The same contents, kind for kind; numbers as numbers.
inline bool sameValue(const rt::Value& v, const rt::Value& w);
inline bool sameData(const rt::DynamicObject& x, const rt::DynamicObject& y) {
  if (x.properties().size() != y.properties().size()) return false;
  for (const auto& [key, v] : x.properties())
    if (!y.has(key) || !sameValue(v, y.get(key))) return false;
  return true;
}
inline bool sameValue(const rt::Value& v, const rt::Value& w) {
  // A number is written in its shortest form, so a whole one reads back as
  // an integer; an infinity is written as null.
  if (v.isNumber() && !std::isfinite(v.toNumber())) return w.isNull();
  if (v.isNumber() && w.isNumber())
    return v.toNumber() == w.toNumber() && std::signbit(v.toNumber()) == std::signbit(w.toNumber());
  if (v.kind() != w.kind()) return false;
  if (auto a = v.as<rt::Array>()) {
    auto b = w.as<rt::Array>();
    if (!b || a->length() != b->length()) return false;
    for (std::size_t i = 0; i < a->length(); ++i)
      if (!sameValue(a->get(i), b->get(i))) return false;
    return true;
  }
  if (auto a = v.as<rt::DynamicObject>()) {
    auto b = w.as<rt::DynamicObject>();
    return b && sameData(*a, *b);
  }
  return rt::strictEquals(v, w);
}

}  // namespace detail

inline std::string checkStoreFile(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path& dir = detail::scratch();
  if (dir.empty()) return "no scratch directory";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path file = dir / "s.json";
  std::ofstream(file, std::ios::binary) << bytes;

  // A damaged file is reported, as it should be; the lines are not checked here.
  const auto said = std::make_shared<rt::RecordedDiagnostics>();
  rt::SharedObjectStore store(dir, said);
  auto so = store.getLocal("s");
  const rt::DynamicObject& held = *so->data();

  const nlohmann::json parsed = nlohmann::json::parse(bytes, nullptr, false);
  const auto keptAside = [&] {
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir, ec))
      kept = kept || (e.path().filename().string().starts_with("s.json.corrupt-") && detail::readBytes(e.path()) == bytes);
    return kept;
  };
  if (detail::beyondDouble(bytes)) {
    // The reference parser stops there; the store reads such a number as
    // an infinity. Either way the file is read where it lies or kept aside.
    const bool read = fs::exists(file) && detail::readBytes(file) == bytes;
    if (!read && !keptAside()) return "a file with a number beyond a double was lost";
  } else if (parsed.is_object() && detail::nesting(parsed) <= rt::SharedObject::kMaxNesting) {
    if (detail::readBytes(file) != bytes) return "a readable file was changed by opening it";
    for (const auto& [key, j] : parsed.items())
      if (!held.has(key) || !detail::matches(j, held.get(key))) return "read " + key + " wrongly";
    if (held.properties().size() != parsed.size()) return "read keys the file does not have";
  } else {
    if (!held.properties().empty()) return "a damaged file gave values";
    if (fs::exists(file)) return "a damaged file was left in the store's place";
    if (!keptAside()) return "a damaged file was not kept aside intact";
  }

  if (so->flush() != rt::FlushStatus::Flushed) return "flush failed";
  rt::SharedObjectStore restarted(dir, said);
  if (!detail::sameData(held, *restarted.getLocal("s")->data())) return "the values changed across a flush";
  return "";
}

}  // namespace fuzz
