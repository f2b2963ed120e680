#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class NavMeshAgent;
class Text;

// The automatic cleaner, earned by a video at its station: for `unlockDuration` seconds it
// patrols and sweeps every dirty spot by itself, then walks back to where it stood and waits
// for the next hire.
class CleaningBotController : public Component {
    VK_COMPONENT(CleaningBotController)
  public:
    std::string trashTag = "Trash";
    std::vector<GameObject*> patrolPoints;
    bool isUnlocked = false;
    Vec3 startPosition{0.0f};
    bool isCleaning = false;
    int currentPatrolIndex = 0;
    float unlockDuration = 300.0f;
    GameObject* UnlockCheckpoint = nullptr;
    Text* unlockTimerText = nullptr;
    GameObject* Timer = nullptr;

    void Start() override;

    void StartCleaning();
    void InitializeAfterHire();
    void UnlockBot();
    int spotsSwept() const { return swept_; }

    static void Reflect(TypeBuilder<CleaningBotController>& t);

  private:
    Routine Patrol();
    Routine SweepAll();
    Routine Countdown();
    void StartPatrol();
    void RestartCountdown();
    bool Arrived(float within) const;

    NavMeshAgent* agent_ = nullptr;
    RoutineHandle patrol_;
    RoutineHandle sweeping_;
    RoutineHandle countdown_;
    int swept_ = 0;
};

}  // namespace vk
