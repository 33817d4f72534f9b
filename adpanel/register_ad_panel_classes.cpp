/*
 * Registers the panel's clip under the same string its className() returns.
 */
#include "adpanel/register_ad_panel_classes.hpp"

#include "adpanel/ad_panel.hpp"

namespace adpanel {

void registerAdPanelClasses(rt::ClassRegistry& classes) { classes.registerClip<Symbol4_2>("Symbol4_2"); }

}  // namespace adpanel
