#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/ui/ui_event.h"

namespace vk {

class Button;

// One dirty spot on the bank floor. The player stands on it and presses the clean button:
// the spot's own camera shows the broom at work while the dirt pieces vanish one by one.
// Spots placed in the scene are the onboarding spots; the daily batch comes from the
// CleaningManager's template with `GeneratedCheckpoint` set.
class Cleaning : public Component {
    VK_COMPONENT(Cleaning)
  public:
    static constexpr int kReward = 100;
    static constexpr float kLevelPoints = 10.0f;
    static constexpr float kOnboardingPoints = 100.0f;

    GameObject* Broom = nullptr;
    GameObject* Camera = nullptr;
    std::vector<GameObject*> ToClean;  // hidden in the order 1, 2, 0
    GameObject* RotateTo1 = nullptr;
    GameObject* RotateTowardMachine = nullptr;
    GameObject* checkpoint = nullptr;
    GameObject* checkpoint2 = nullptr;
    bool GeneratedCheckpoint = false;
    bool cleanedcheck = false;

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
    void Update() override;
    void OnDestroy() override;

    // Starts sweeping this spot (the clean button while the player stands on it).
    void Cleaing();
    bool sweeping() const { return sweeping_; }

    // Onboarding spots swept in this run (class-wide, kept per scene, never saved).
    static int CleanCount(Scene& scene);

    static void Reflect(TypeBuilder<Cleaning>& t);

  private:
    Routine Sweep();
    void FinishGenerated();
    void FinishOnboarding();
    void ListenOnButton(bool showHint);
    void StopListening();
    void PayReward();
    Button* CleanButton() const;

    ListenerId listener_ = 0;
    bool sweeping_ = false;
    float sweepTime_ = 0.0f;
};

}  // namespace vk
