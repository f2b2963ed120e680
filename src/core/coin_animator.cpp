/*
 * Plays one effect as a chain of tweens: grow, hop, travel, shrink, then destroy the object. Awake
 * picks the target and starts the chain, and each link begins the next from its completion
 * callback, so a link that never completes would leave the object on screen. UI widgets and plain
 * world objects share the same chain; ScreenPos and SetScreenPos hide which of the two is being
 * moved.
 */
#include "core/coin_animator.h"

#include "core/level_bar_handling.h"
#include "core/score_manager.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace vk {

namespace {

// Widgets are compared on the reference canvas, where one pixel is one canvas unit.
Vec3 CanvasCentre(const GameObject& o) {
    // Resolving at the reference size keeps the result in canvas units whatever the window size: x
    // 100 with width 40 gives a centre of 120.
    const ScreenRect r = ResolveRect(o, kCanvasWidth, kCanvasHeight);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
}

}  // namespace

void CoinAnimator::Awake() {
    // The target is fixed here, so flags changed after Awake no longer affect the flight. An id of
    // 0 stands for no target.
    GameObject* target = ChooseTarget();
    targetId_ = target ? target->id() : 0;
    transform().SetLocalScale(Vec3(0.0f));
    ScaleUp();
}

// A set flag whose widget is null returns null; it does not fall through to targetUIPosition.
GameObject* CoinAnimator::ChooseTarget() const {
    if (Diamond_Add) return DiamondPlusPos;
    if (Diamond_Minus) return DiamondMinusPos;
    if (Amount_Minus) return targetMinusPos;
    if (ObjectiveBonus) return btargetBonusPos;
    if (cash) return targetCashPos;
    if (Levelup) return LevelBarPos;
    if (LevelPoints) {
        // The level bar is a later part of the game; until it exists there is nowhere to fly.
        const auto* bar = FirstPart<LevelBarHandling>(scene());
        return bar ? bar->LevelBarPos : nullptr;
    }
    return targetUIPosition;
}

void CoinAnimator::SetBonusText(float amount) {
    if (!BonusText) return;
    BonusText->text = std::string(Amount_Minus || Diamond_Minus ? "-" : "+") + CashText(amount);
}

// The callbacks of the links capture this or its transform, so tying the tween to the object keeps
// them from running on a dead one.
TweenOptions CoinAnimator::Step(float duration, Ease ease, std::function<void()> next) {
    TweenOptions o;
    o.duration = duration;
    o.ease = ease;
    o.target = &gameObject();  // the tweens die with the object
    o.onComplete = std::move(next);
    return o;
}

// A widget moves by its UIRect offset; anything else by its transform.
Vec3 CoinAnimator::ScreenPos() const {
    if (const UIRect* rect = GetComponent<UIRect>()) return {rect->x, rect->y, 0.0f};
    return transform().position();
}

void CoinAnimator::SetScreenPos(const Vec3& p) {
    if (UIRect* rect = GetComponent<UIRect>()) {
        rect->x = p.x;
        rect->y = p.y;
        return;
    }
    transform().SetPosition(p);
}

// OutBack overshoots full size briefly before settling at 1, whatever scale the template had.
void CoinAnimator::ScaleUp() {
    Transform& tr = transform();
    scene().tweens().Vec3([&tr] { return tr.localScale(); },
                          [&tr](glm::vec3 s) { tr.SetLocalScale(s); }, Vec3(1.0f),
                          Step(scaleUpDuration, Ease::OutBack, [this] { Rise(); }));
}

void CoinAnimator::Rise() {
    // Screen y grows downwards, world y upwards.
    const bool widget = GetComponent<UIRect>() != nullptr;
    // With jumpHeight 1.5, a widget at y 100 ends at 98.5, while a world object at y 2 ends at
    // 3.5.
    const Vec3 end = ScreenPos() + Vec3(0.0f, widget ? -jumpHeight : jumpHeight, 0.0f);
    scene().tweens().Vec3([this] { return ScreenPos(); }, [this](glm::vec3 p) { SetScreenPos(p); },
                          end, Step(jumpDuration, Ease::OutQuad, [this] { MoveToTarget(); }));
}

void CoinAnimator::MoveToTarget() {
    TweenOptions o = Step(moveDuration, Ease::InQuad, [this] { ScaleDown(); });
    GameObject* target = targetId_ ? scene().FindById(targetId_) : nullptr;
    // The empty tween still carries the completion callback; without it ScaleDown would not run
    // and the object would stay.
    if (!target || target->IsDestroyed()) {
        scene().tweens().Custom([](float) {}, std::move(o));  // nowhere to go; same timing
        return;
    }
    // A widget's x and y are offsets, not canvas positions, so the distance between the two
    // centres is added to the offset. Offset 10 with centres at 400 and 900 ends at 510. The end
    // point is computed once, so a moving target is not followed.
    const Vec3 end = GetComponent<UIRect>()
                         ? ScreenPos() + CanvasCentre(*target) - CanvasCentre(gameObject())
                         : target->transform().position();
    scene().tweens().Vec3([this] { return ScreenPos(); }, [this](glm::vec3 p) { SetScreenPos(p); },
                          end, std::move(o));
}

// Last link: the object is destroyed only when the shrink has completed.
void CoinAnimator::ScaleDown() {
    Transform& tr = transform();
    scene().tweens().Vec3(
        [&tr] { return tr.localScale(); }, [&tr](glm::vec3 s) { tr.SetLocalScale(s); }, Vec3(0.0f),
        Step(scaleDownDuration, Ease::InBack, [this] { scene().Destroy(gameObject()); }));
}

// targetId_ is left out because Awake derives it from the fields registered here.
void CoinAnimator::Reflect(TypeBuilder<CoinAnimator>& t) {
    t.field("Diamond_Add", &CoinAnimator::Diamond_Add)
        .field("Diamond_Minus", &CoinAnimator::Diamond_Minus)
        .field("Amount_Minus", &CoinAnimator::Amount_Minus)
        .field("ObjectiveBonus", &CoinAnimator::ObjectiveBonus)
        .field("cash", &CoinAnimator::cash)
        .field("Levelup", &CoinAnimator::Levelup)
        .field("LevelPoints", &CoinAnimator::LevelPoints)
        .field("DiamondPlusPos", &CoinAnimator::DiamondPlusPos)
        .field("DiamondMinusPos", &CoinAnimator::DiamondMinusPos)
        .field("targetMinusPos", &CoinAnimator::targetMinusPos)
        .field("btargetBonusPos", &CoinAnimator::btargetBonusPos)
        .field("targetCashPos", &CoinAnimator::targetCashPos)
        .field("LevelBarPos", &CoinAnimator::LevelBarPos)
        .field("targetUIPosition", &CoinAnimator::targetUIPosition)
        .field("BonusText", &CoinAnimator::BonusText)
        .field("scaleUpDuration", &CoinAnimator::scaleUpDuration)
        .field("jumpHeight", &CoinAnimator::jumpHeight)
        .field("jumpDuration", &CoinAnimator::jumpDuration)
        .field("moveDuration", &CoinAnimator::moveDuration)
        .field("scaleDownDuration", &CoinAnimator::scaleDownDuration)
        .op("SetBonusText", &CoinAnimator::SetBonusText);
}

}  // namespace vk
