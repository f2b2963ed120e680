#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class NavMeshAgent;

// The guard squad: inactive until a robbery with guards hired. When activated, each guard
// runs to its thief, arrests it, and once all are arrested the squad walks back to its posts.
class SecurityAIManager : public Component {
    VK_COMPONENT(SecurityAIManager)
  public:
    std::vector<NavMeshAgent*> securityGuards;
    std::vector<GameObject*> thieves;  // guard i runs to thieves[i]
    float arrestDistance = 2.0f;
    float waitTimeAfterArrest = 2.0f;
    float runSpeed = 5.0f;
    GameObject* relaxedSecurity = nullptr;
    std::vector<Vec3> originalPositions;
    int arrestedCount = 0;
    int guardsReturned = 0;
    bool allArrestsComplete = false;

    void OnEnable() override;

    int arrestsMade() const { return totalArrests_; }

    static void Reflect(TypeBuilder<SecurityAIManager>& t);

  private:
    Routine Activate();
    Routine Arrest(int i);
    Routine ReturnToPost(int i);
    void ArrestsDone();
    int Pairs() const;

    int totalArrests_ = 0;
};

}  // namespace vk
