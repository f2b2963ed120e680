#pragma once

#include "customers/desk_data.h"

namespace vk {

// The GiveLoan desk's data and completion. Reached as Instance<LoanPcData>(); the first one stays.
class LoanPcData : public DeskData {
    VK_COMPONENT(LoanPcData)
  public:
    void Awake() override;
    Countertype Department() const override { return Countertype::GiveLoan; }

    static void Reflect(TypeBuilder<LoanPcData>& t);
};

}  // namespace vk
