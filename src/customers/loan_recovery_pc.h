#pragma once

#include "customers/desk_data.h"

namespace vk {

// The LoanRecovery desk's data and completion. Reached as Instance<LoanRecoveryPc>(); the first one
// stays.
class LoanRecoveryPc : public DeskData {
    VK_COMPONENT(LoanRecoveryPc)
  public:
    void Awake() override;
    Countertype Department() const override { return Countertype::LoanRecovery; }

    static void Reflect(TypeBuilder<LoanRecoveryPc>& t);
};

}  // namespace vk
