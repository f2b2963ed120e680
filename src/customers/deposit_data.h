#pragma once

#include "customers/desk_data.h"

namespace vk {

// The Deposit desk's data and completion. Reached as Instance<DepositData>(); the first one stays.
class DepositData : public DeskData {
    VK_COMPONENT(DepositData)
  public:
    void Awake() override;
    // The first deposit ever guides the keypad digit by digit.
    void ShowData() override;
    Countertype Department() const override { return Countertype::Deposit; }

    static void Reflect(TypeBuilder<DepositData>& t);
};

}  // namespace vk
