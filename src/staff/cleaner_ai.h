#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class NavMeshAgent;
class Animator;

// The cleaner employee: walks its waypoint loop, stops at each point to clean for three
// seconds and carries the oldest trash bag away.
class CleanerAI : public Component {
    VK_COMPONENT(CleanerAI)
  public:
    static constexpr float kCleanSeconds = 3.0f;
    static constexpr float kArrival = 0.05f;

    std::vector<GameObject*> waypoints;
    int destPoint = 0;

    void Start() override;
    void Update() override;

    void GotoNextPoint();
    bool patrolling() const { return patrolling_; }

    static void Reflect(TypeBuilder<CleanerAI>& t);

  private:
    void AfterCleaning();

    NavMeshAgent* agent_ = nullptr;
    Animator* animator_ = nullptr;
    bool patrolling_ = false;
};

}  // namespace vk
