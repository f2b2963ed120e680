#pragma once

#include <string>

#include "customers/desk_data.h"

namespace vk {

// The investment desk's data and completion, and the bank's investment pool that each
// investment adds to (saved under I_key). Reached as Instance<investment_pcdata>(); the first
// one stays.
class investment_pcdata : public DeskData {
    VK_COMPONENT(investment_pcdata)
  public:
    int Investment = 0;
    Text* Investment_txt = nullptr;
    std::string I_key = "AllInvestments";

    void Awake() override;
    void ShowData() override;
    Countertype Department() const override { return Countertype::Investment; }

    // Shows the pool in Investment_txt.
    void UpdateInvestmentText();

    static void Reflect(TypeBuilder<investment_pcdata>& t);

  protected:
    void MovePool(int amount) override;
    void AfterCompletion() override;
};

}  // namespace vk
