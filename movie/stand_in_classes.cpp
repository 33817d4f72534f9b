/*
 * Makes one minimal clip class per name from a single template and registers each under that same
 * name, so className and the registry key cannot drift apart.
 */
#include "movie/stand_in_classes.hpp"

#include <algorithm>
#include <string>

#include "runtime/movie_clip.hpp"

namespace movie {

namespace {

// Lets a string literal serve as a template argument by copying its characters into the type. N
// counts the closing zero, 10 for "Symbol4_2", so chars is a complete C string.
template <std::size_t N>
struct ClassName {
  constexpr ClassName(const char (&s)[N]) { std::copy_n(s, N, chars); }
  char chars[N];
};

template <ClassName Name>
class StandIn : public rt::MovieClip {
 public:
  StandIn() {
    // Frame scripts count from 0, so this one runs on frame 1.
    addFrameScript({{0, [this] { stop(); }}});
  }
  std::string className() const override { return Name.chars; }
};

template <ClassName Name>
void add(rt::ClassRegistry& registry) {
  registry.registerClip<StandIn<Name>>(Name.chars);
}

}  // namespace

std::shared_ptr<rt::ClassRegistry> standInClasses() {
  auto registry = std::make_shared<rt::ClassRegistry>();
  add<"MainTimeline">(*registry);
  add<"Symbol4_2">(*registry);
  add<"Symbol2_4">(*registry);
  add<"Symbol3_5">(*registry);
  add<"Symbol4copy_11">(*registry);
  add<"Symbol9_9">(*registry);
  add<"Cft_6">(*registry);
  add<"Symbol6_10">(*registry);
  add<"Symbol7_7">(*registry);
  add<"Symbol8_8">(*registry);
  return registry;
}

}  // namespace movie
