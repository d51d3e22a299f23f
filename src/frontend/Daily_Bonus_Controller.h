#pragma once
// The daily coin bonus of the main menu: once per calendar day (and on the very first visit)
// a panel offers a random amount of coins, which its OK button adds. Every visit moves the
// stored time of the last check ("CurDate3") to now, so a day's offer not taken is gone.

#include "platform/core/component.h"
#include "platform/core/datetime.h"
#include "platform/core/registry.h"

namespace engine {
class Label;
}

class Daily_Bonus_Controller : public engine::Behaviour {
  public:
    static constexpr int kMinBonus = 200, kMaxBonus = 500;

    engine::DateTime installationDate;  // the previous check (now, on the first run)
    engine::DateTime currentDate;       // today at midnight, local time
    engine::GameObject* dailyBonus = nullptr;
    engine::Label* labelBonus = nullptr;
    int bonusCoin = 0;

    void configure(engine::Config& c) override;
    void start() override;

    void CheckBonus();
    void Clicked_Bonus_Button_Ok();

    static const engine::HandlerTable<Daily_Bonus_Controller> handlers;

  private:
    void offer();
    void storeNow();
    engine::GameObject* labelObject_ = nullptr;
};
