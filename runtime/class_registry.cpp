/*
 * Answers lookups in the maps that the register templates fill; clips and other objects have
 * separate maps, so create does not find a name registered only as a clip.
 */
#include "runtime/class_registry.hpp"

#include "runtime/movie_clip.hpp"

namespace rt {

std::shared_ptr<MovieClip> ClassRegistry::createClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second();
}

std::shared_ptr<Object> ClassRegistry::create(const std::string& name) const {
  auto it = objects_.find(name);
  return it == objects_.end() ? nullptr : it->second();
}

std::string ClassRegistry::nameOf(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace rt
