#pragma once
// The per-class table through which a clip's named children reach its
// fields: instance name -> member. The timeline binds through it when it
// places a named object, and look-ups by name read through it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;
class MovieClip;

class FieldTable {
 public:
  template <class Owner, class T>
  FieldTable& field(std::string name, std::shared_ptr<T> Owner::*member) {
    entries_.push_back({std::move(name),
                        [member](MovieClip& owner, const std::shared_ptr<DisplayObject>& obj) {
                          static_cast<Owner&>(owner).*member = std::dynamic_pointer_cast<T>(obj);
                        },
                        [member](const MovieClip& owner) -> std::shared_ptr<DisplayObject> {
                          return static_cast<const Owner&>(owner).*member;
                        }});
    return *this;
  }

  // Assigns the field of that name; false when the class has none.
  bool bind(MovieClip& owner, const std::string& name, const std::shared_ptr<DisplayObject>& obj) const {
    for (auto& e : entries_)
      if (e.name == name) {
        e.set(owner, obj);
        return true;
      }
    return false;
  }
  std::shared_ptr<DisplayObject> get(const MovieClip& owner, const std::string& name) const {
    for (auto& e : entries_)
      if (e.name == name) return e.get(owner);
    return nullptr;
  }
  bool has(const std::string& name) const {
    for (auto& e : entries_)
      if (e.name == name) return true;
    return false;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(MovieClip&, const std::shared_ptr<DisplayObject>&)> set;
    std::function<std::shared_ptr<DisplayObject>(const MovieClip&)> get;
  };
  std::vector<Entry> entries_;
};

}  // namespace rt
