#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Text;

// The reward needle: swings between minAngle and maxAngle, faster near the middle, and pays
// the number of the sector it stops on, in diamonds (level-up popup) or times 500 in cash.
class RotateUIImage : public Component {
    VK_COMPONENT(RotateUIImage)
  public:
    static constexpr int kCashPerNumber = 500;

    float maxAngle = 90.0f;
    float minAngle = -90.0f;
    float baseSpeed = 50.0f;
    float boostedSpeed = 100.0f;
    std::vector<int> numbers = {2, 3, 5};
    float currentAngle = 0.0f;
    int direction = 1;
    bool isStopping = false;
    int pickedNumber = 0;
    Text* Reward = nullptr;
    GameObject* LevelUp_popup = nullptr;
    GameObject* VideoNotAvailable = nullptr;
    bool Cash = false;

    void OnEnable() override;
    void Update() override;

    void StopAndPickNumber();
    void noThanks();
    void LevelUpReward();
    void RestartRotation();
    int GetNumberFromAngle(float angle) const;
    // Into (-180, 180].
    static float NormalizeAngle(float angle);

    static void Reflect(TypeBuilder<RotateUIImage>& t);

  private:
    float NormalizeAngleOp(float angle) const { return NormalizeAngle(angle); }
    void ShowNeedle();
    void ContinueLevelUp();
};

}  // namespace vk
