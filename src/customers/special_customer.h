#pragma once

#include <functional>

#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace vk {

class Animator;
class NavMeshAgent;
class Text;

// The visitor on the sofa: walks in when play starts, sits and counts down, offers a deal
// through its popup when the player uses it, and leaves through the exit when the offer is
// taken or the time is up.
class SpecialCustomer : public Component {
    VK_COMPONENT(SpecialCustomer)
  public:
    static constexpr float kArriveDistance = 0.2f;
    static constexpr float kStandUpTime = 1.5f;
    static constexpr int kOfferCash = 3000;

    GameObject* sofaTarget = nullptr;
    GameObject* exitPoint = nullptr;
    GameObject* popupPanel = nullptr;
    NavMeshAgent* agent = nullptr;  // its own when left empty
    Animator* animator = nullptr;
    bool isWaiting = false;
    bool isEngaged = false;
    float timer = 120.0f;
    Text* TimerText = nullptr;

    void Awake() override;
    void Start() override;

    void WalkToSofa();
    void SitOnSofa();
    void StandAndLeave();
    void OnPlayerInteract();
    void OnPopupWatchVideo();
    void OnPopupCancel();

    Routine WaitForInteraction();
    Routine LeaveAfterStandUp();
    Routine CheckReachedDestination(std::function<void()> onComplete);

    // Whether the countdown is running (stopped while the popup is open).
    bool counting() const { return waitRoutine_.IsRunning(); }

    static void Reflect(TypeBuilder<SpecialCustomer>& t);

  private:
    void WalkTo(GameObject* anchor);
    void ShowCountdown(bool shown);
    void PayOffer();

    RoutineHandle waitRoutine_;
    bool leaving_ = false;
    bool offered_ = false;  // the popup is open and the countdown stopped for it
};

}  // namespace vk
