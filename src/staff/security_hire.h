#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Animator;
class NavMeshAgent;

// The guard hiring station: its popup shows while the player stands in its trigger volume.
class HireSecurity : public Component {
    VK_COMPONENT(HireSecurity)
  public:
    GameObject* Popup = nullptr;

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;

    static void Reflect(TypeBuilder<HireSecurity>& t);
};

// A button on the station's popup: a little celebration when the player has cash, the shop
// otherwise. The hire itself goes through TheifManager's Unlock and Unlock_cash.
class OpenSecurityPurchasePanel : public Component {
    VK_COMPONENT(OpenSecurityPurchasePanel)
  public:
    void Hire();
    static void Reflect(TypeBuilder<OpenSecurityPurchasePanel>& t);
};

// A single guard's run out and back to its stand.
class SecurityAI : public Component {
    VK_COMPONENT(SecurityAI)
  public:
    static constexpr float kArrival = 0.05f;

    GameObject* theifPos = nullptr;
    GameObject* standPos = nullptr;
    bool isPatroling = false;
    int num = 0;  // 1 running out, 2 going back

    void Start() override;
    void Update() override;
    void startPatrol();

    static void Reflect(TypeBuilder<SecurityAI>& t);

  private:
    NavMeshAgent* agent_ = nullptr;
    Animator* animator_ = nullptr;
};

}  // namespace vk
