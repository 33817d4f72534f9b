#pragma once
// Untyped values with the language's conversion, equality and ordering
// rules. Integers and floating-point numbers are kept apart (so the store
// can write -1 as an integer), yet compare as one number type: 3 == 3.0.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/number_text.hpp"
#include "runtime/object.hpp"

namespace rt {

struct Null {};

class Value {
 public:
  enum class Kind { Undefined, Null, Boolean, Integer, Number, String, Object };

  Value() = default;  // undefined
  Value(Null) : v_(Null{}) {}
  Value(std::nullptr_t) : v_(Null{}) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  // The language's numbers are doubles: an integer that a double cannot
  // hold exactly (beyond 2^53) is kept as the double nearest to it.
  Value(std::int64_t i) {
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (i > exact || i < -exact) v_ = static_cast<double>(i);
    else v_ = i;
  }
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  template <class T>
  Value(std::shared_ptr<T> o) {
    if (o) v_ = std::shared_ptr<Object>(std::move(o));
    else v_ = Null{};
  }

  static Value undefined() { return {}; }
  static Value null() { return Value(Null{}); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isUndefined() const { return kind() == Kind::Undefined; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBoolean() const { return kind() == Kind::Boolean; }
  bool isInteger() const { return kind() == Kind::Integer; }
  bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
  bool isString() const { return kind() == Kind::String; }
  bool isObject() const { return kind() == Kind::Object; }

  // Raw access; each requires the matching kind.
  bool asBoolean() const { return std::get<bool>(v_); }
  std::int64_t asInteger() const { return std::get<std::int64_t>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const std::shared_ptr<Object>& asObject() const { return std::get<std::shared_ptr<Object>>(v_); }
  template <class T>
  std::shared_ptr<T> as() const {
    return isObject() ? std::dynamic_pointer_cast<T>(asObject()) : nullptr;
  }

  // The language's conversions.
  bool toBoolean() const;
  double toNumber() const;
  std::string toString() const;
  // The value as the language's numeric "+ 1": converted to a number, plus 1.
  // Integers stay integers while they fit.
  Value plusOne() const;

  // The language's typeof-style name, for messages and tests.
  std::string_view kindName() const;

 private:
  std::variant<std::monostate, Null, bool, std::int64_t, double, std::string, std::shared_ptr<Object>> v_;
};

// `==` and `!=` of the language (abstract equality).
bool looseEquals(const Value& a, const Value& b);
// `===` of the language.
bool strictEquals(const Value& a, const Value& b);
// `<`, `>`, `<=`, `>=` of the language: NaN on either side makes all false.
bool looseLess(const Value& a, const Value& b);
bool looseGreater(const Value& a, const Value& b);
bool looseLessEqual(const Value& a, const Value& b);
bool looseGreaterEqual(const Value& a, const Value& b);


// An array: reading past the end gives undefined, writing past it grows it.
// As in the language, an array may have holes: `a[4e9] = 1` makes one of
// length 4000000001 whose other elements are undefined. Elements close
// together are kept in a row; one far past the rest is kept on its own, so
// a hole takes no memory.
class Array : public Object {
 public:
  Array() = default;
  explicit Array(std::vector<Value> items) : items_(std::move(items)), length_(items_.size()) {}
  std::string className() const override { return "Array"; }
  // The elements' text joined by commas. Throws std::length_error for an
  // array too long to show as text (the language runs out of memory).
  std::string toString() const override;

  // The highest index written, plus one.
  std::size_t length() const { return length_; }
  Value get(std::size_t index) const;
  // Up to the language's last index, 2^32 - 2; beyond it writes nothing.
  void set(std::size_t index, Value v);
  // Indexing by an untyped value, as `a[i]` does: a whole, non-negative
  // number, or a string that is such a number's own form ("1", not "01"),
  // selects an element; anything else reads undefined / writes nothing.
  Value get(const Value& index) const;
  void set(const Value& index, Value v);
  void push(Value v) { set(length_, std::move(v)); }

  static constexpr std::size_t kMaxIndex = 4294967294;

 private:
  std::vector<Value> items_;              // elements 0 .. items_.size() - 1
  std::map<std::size_t, Value> farOnes_;  // elements past those, each far from the rest
  std::size_t length_ = 0;
};

// An object with dynamic keys (the store's `data`).
class DynamicObject : public Object {
 public:
  std::string className() const override { return "Object"; }
  Value get(const std::string& key) const {
    auto it = props_.find(key);
    return it == props_.end() ? Value() : it->second;
  }
  void set(const std::string& key, Value v) { props_[key] = std::move(v); }
  bool has(const std::string& key) const { return props_.count(key) != 0; }
  void remove(const std::string& key) { props_.erase(key); }
  void clear() { props_.clear(); }
  const std::map<std::string, Value>& properties() const { return props_; }

 private:
  std::map<std::string, Value> props_;
};

}  // namespace rt
