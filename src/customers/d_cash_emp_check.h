#pragma once

#include <cstdint>

#include "platform/core/reflect.h"

namespace vk {

class Counter;

// The serving zone in front of one desk (a trigger volume): the customer standing in it can
// be tapped (its DealWith is switched on) and, unless a cashier works the desk, is highlighted.
class DCashEmpCheck : public Component {
    VK_COMPONENT(DCashEmpCheck)
  public:
    bool CarLoanDesk = false;  // the car-instalment desk's zone
    Counter* desk = nullptr;   // the desk served here; the zone's parent's Counter when unset

    void Awake() override;
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;

    Counter* DeskCounter() const;
    // The customer standing in the zone now (the last one to step in), or nullptr.
    GameObject* customerInZone() const;

    static void Reflect(TypeBuilder<DCashEmpCheck>& t);

  private:
    // By id: a customer destroyed while it stands here must not be reached.
    std::uint64_t inZone_ = 0;
};

}  // namespace vk
