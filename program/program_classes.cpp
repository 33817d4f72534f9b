#include "program/program_classes.hpp"

#include "adpanel/register_ad_panel_classes.hpp"
#include "game/register_game_classes.hpp"

std::shared_ptr<const rt::ClassRegistry> programClasses() {
  // Filled once and never changed after, so every player may share it.
  static const std::shared_ptr<const rt::ClassRegistry> classes = [] {
    auto c = std::make_shared<rt::ClassRegistry>();
    game::registerGameClasses(*c);
    adpanel::registerAdPanelClasses(*c);
    return c;
  }();
  return classes;
}
