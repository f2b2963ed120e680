#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/reflect.h"
#include "platform/tween/tween_options.h"

namespace vk {

class Text;

// A flying icon or amount on the screen: pops in, hops, flies to its target widget, shrinks
// away and destroys its own object. The flags (set on the effect's template) choose the target,
// first match wins: Diamond_Add, Diamond_Minus, Amount_Minus, ObjectiveBonus, cash, Levelup,
// LevelPoints (the level bar's own LevelBarPos), else targetUIPosition.
class CoinAnimator : public Component {
    VK_COMPONENT(CoinAnimator)
  public:
    bool Diamond_Add = false;
    bool Diamond_Minus = false;
    bool Amount_Minus = false;
    bool ObjectiveBonus = false;
    bool cash = false;
    bool Levelup = false;
    bool LevelPoints = false;

    GameObject* DiamondPlusPos = nullptr;
    GameObject* DiamondMinusPos = nullptr;
    GameObject* targetMinusPos = nullptr;
    GameObject* btargetBonusPos = nullptr;
    GameObject* targetCashPos = nullptr;
    GameObject* LevelBarPos = nullptr;
    GameObject* targetUIPosition = nullptr;

    Text* BonusText = nullptr;  // may be absent

    float scaleUpDuration = 0.3f;
    float jumpHeight = 1.5f;  // canvas units, upwards on the screen
    float jumpDuration = 0.3f;
    float moveDuration = 1.0f;
    float scaleDownDuration = 0.2f;

    void Awake() override;

    // "-amount" for the loss effects, "+amount" otherwise.
    void SetBonusText(float amount);
    // The widget this icon flies to, by its flags; nullptr when the scene gave none.
    GameObject* ChooseTarget() const;

    static void Reflect(TypeBuilder<CoinAnimator>& t);

  private:
    // One link of the sequence; onComplete starts the next.
    TweenOptions Step(float duration, Ease ease, std::function<void()> next);
    void ScaleUp();
    void Rise();
    void MoveToTarget();
    void ScaleDown();
    Vec3 ScreenPos() const;
    void SetScreenPos(const Vec3& p);

    // By id, so a target destroyed in flight is noticed instead of dangling.
    std::uint64_t targetId_ = 0;
};

}  // namespace vk
