#pragma once
// Classes by name, so the movie's bindings construct the program's classes:
// placing a symbol bound to "X" constructs class X; a sound bound to "Y" is
// the data of class Y.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace rt {

class MovieClip;
class Object;

class ClassRegistry {
 public:
  using ClipFactory = std::function<std::shared_ptr<MovieClip>()>;
  using ObjectFactory = std::function<std::shared_ptr<Object>()>;

  template <class T>
  void registerClip(const std::string& name) {
    clips_[name] = [] { return std::make_shared<T>(); };
    names_[typeid(T)] = name;
  }
  template <class T>
  void registerClass(const std::string& name) {
    objects_[name] = [] { return std::make_shared<T>(); };
    names_[typeid(T)] = name;
  }

  // A new instance of a clip class; null when no class has that name.
  std::shared_ptr<MovieClip> createClip(const std::string& name) const;
  std::shared_ptr<Object> create(const std::string& name) const;
  // The registered name of a class, empty when unknown.
  std::string nameOf(std::type_index type) const;
  bool hasClip(const std::string& name) const { return clips_.count(name) != 0; }

 private:
  std::map<std::string, ClipFactory> clips_;
  std::map<std::string, ObjectFactory> objects_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace rt
