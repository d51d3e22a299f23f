#pragma once
// Shows or hides a panel from a button in scene data, for pages that need no code of their own
// (a help page's close button).

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class PanelSwitch : public Component {
  public:
    GameObject* target = nullptr;  // default: this object

    void configure(Config& c) override;
    void show();
    void hide();
    void toggle();
    static const HandlerTable<PanelSwitch> handlers;

  private:
    GameObject& panel() { return target ? *target : gameObject(); }
};

}  // namespace engine
