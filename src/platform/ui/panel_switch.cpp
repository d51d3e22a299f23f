/*
 * Switches the active state of one object, the target or else the component's own, through
 * handlers that are looked up by name in a table.
 */
#include "platform/ui/panel_switch.h"

#include "platform/core/config.h"

namespace engine {

const HandlerTable<PanelSwitch> PanelSwitch::handlers = {
    {"show", &PanelSwitch::show},
    {"hide", &PanelSwitch::hide},
    {"toggle", &PanelSwitch::toggle},
};

void PanelSwitch::configure(Config& c) {
    c.ref("target", target);
}
void PanelSwitch::show() {
    panel().setActive(true);
}
void PanelSwitch::hide() {
    panel().setActive(false);
}
void PanelSwitch::toggle() {
    panel().setActive(!panel().activeSelf());
}

}  // namespace engine
