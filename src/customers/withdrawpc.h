#pragma once

#include "customers/desk_data.h"

namespace vk {

// The WithDraw desk's data and completion. Reached as Instance<Withdrawpc>(); the first one stays.
class Withdrawpc : public DeskData {
    VK_COMPONENT(Withdrawpc)
  public:
    void Awake() override;
    Countertype Department() const override { return Countertype::WithDraw; }

    static void Reflect(TypeBuilder<Withdrawpc>& t);
};

}  // namespace vk
