#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The onboarding step tracker: the number of the current guided step, saved as "num", and
// the advance that the parts taking part in the onboarding call. The first one created is
// the scene's Instance<storePurchase>().
class storePurchase : public Component {
    VK_COMPONENT(storePurchase)
  public:
    // 0 to 21; 21 and above mean the onboarding is over.
    int OnBoardingNumber = 0;

    GameObject* StoreDoor1 = nullptr;
    GameObject* StoreDoor2 = nullptr;
    GameObject* StoreDoor3 = nullptr;
    GameObject* StoreDoor4 = nullptr;
    GameObject* VaultDoor1 = nullptr;
    GameObject* VaultDoor2 = nullptr;
    GameObject* VaultDoor3 = nullptr;
    GameObject* VaultDoor4 = nullptr;
    GameObject* GoldCheckpoint = nullptr;
    GameObject* CashPickTable = nullptr;
    GameObject* CashPickTableArrow = nullptr;
    GameObject* SHop_onboarding = nullptr;  // may be absent
    GameObject* Shop_btn_cover = nullptr;

    void Awake() override;
    void Start() override;

    // One step on: pays 50 into the vault and the cash (not on the advance from step 1),
    // then saves the new step.
    void NextOnboarding();

    static void Reflect(TypeBuilder<storePurchase>& t);
};

}  // namespace vk
