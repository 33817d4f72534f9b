#pragma once
// The root of everything a script can hold a reference to: arrays, dynamic
// objects, display objects, timers, sounds. Objects live in shared_ptrs so a
// listener or a field can keep one alive, as references do in the language.
#include <memory>
#include <string>

namespace rt {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The name the language prints for an instance ("[object MovieClip]").
  virtual std::string className() const { return "Object"; }
  // What the object converts to when compared or printed.
  virtual std::string toString() const { return "[object " + className() + "]"; }
};

}  // namespace rt
