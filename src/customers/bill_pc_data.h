#pragma once

#include "customers/desk_data.h"

namespace vk {

// The BillPay desk's data and completion. Reached as Instance<BillPcData>(); the first one stays.
class BillPcData : public DeskData {
    VK_COMPONENT(BillPcData)
  public:
    void Awake() override;
    Countertype Department() const override { return Countertype::BillPay; }

    static void Reflect(TypeBuilder<BillPcData>& t);
};

}  // namespace vk
