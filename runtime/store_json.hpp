#pragma once
// A store's saved text and its values, both ways: the JSON codec of named
// stores (shared_object.hpp), with no file in sight.
//
// Every JSON value is read as the language's value (objects as dynamic
// objects, arrays as arrays); a number beyond a double's range reads as
// the language reads it, an infinity. Written back, numbers take their
// shortest form that reads back the same ("3", "0.1", "1e5"), so text that
// was read is never longer when written again.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "runtime/value.hpp"

namespace rt::store_json {

struct Reading {
  enum class Kind {
    Values,       // `data` holds the text's top object
    NotAnObject,  // not JSON, or JSON but not an object
    TooDeep       // arrays and objects nest `nesting` deep, more than allowed
  };
  Kind kind = Kind::NotAnObject;
  std::shared_ptr<DynamicObject> data;
  int nesting = 0;
};

// The values of a store's text; arrays and objects may nest `maxNesting`
// deep, the top object included.
Reading read(const std::string& text, int maxNesting);

// The text for `data`: indented for a person to read, or compact where
// indenting would make it larger than `maxBytes`; nothing when even that
// is larger. Plain data is kept: null, booleans, numbers, strings, and
// arrays and dynamic objects of them. A value holding anything else (a
// clip, a timer), or nested deeper than `maxNesting` (a value that holds
// itself is), is left out. Undefined is a hole: null in an array, no key
// in an object; NaN and the infinities are null, as the language's own
// JSON writer has them.
std::optional<std::string> write(const DynamicObject& data, std::size_t maxBytes, int maxNesting);

// The shortest JSON text of a finite number that reads back as the same
// number: "3", "-0.0", "0.25", "1e5", "15e20", "1.5e-7".
std::string numberText(double d);

}  // namespace rt::store_json
