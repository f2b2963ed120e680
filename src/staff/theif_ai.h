#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Animator;
class NavMeshAgent;

// One thief: runs to its desk, argues there until its time is up, then either gives up to
// the guards or runs off with the money.
class TheifAI : public Component {
    VK_COMPONENT(TheifAI)
  public:
    static constexpr float kReach = 2.0f;

    GameObject* TargetCounter = nullptr;
    bool ReturnBack = false;
    float WaitBeforeReturning = 200.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GoBack();
    void OnReachEndWaypoint();
    bool gaveUp() const { return gaveUp_; }

    static void Reflect(TypeBuilder<TheifAI>& t);

  private:
    NavMeshAgent* agent_ = nullptr;
    Animator* animator_ = nullptr;
    bool gaveUp_ = false;
};

}  // namespace vk
