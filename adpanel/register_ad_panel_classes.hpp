#pragma once
// Makes the advertisement panel's class known by the name the movie binds.
#include "runtime/class_registry.hpp"

namespace adpanel {

void registerAdPanelClasses(rt::ClassRegistry& classes);

}  // namespace adpanel
