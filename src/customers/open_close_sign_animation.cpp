/*
 * Turns the bank's sign with a tween and keeps two flags in step with it: BanKOpen here and
 * allowCustomers on the CustomerManager. open and Close set both flags at once, without waiting
 * for the turn to end, while ChangeSign moves the sign alone. At BankClosingTime the scene's
 * current instance closes itself.
 */
#include "customers/open_close_sign_animation.h"

#include "core/game_events.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"

namespace vk {

void OpenCloseSignAnimation::Awake() {
    scene().RegisterInstance(this, InstancePolicy::LastWins);
    // The sign turns only when it still shows open; turning it every frame would restart its
    // animation for the rest of the evening.
    scene().events().Subscribe<BankClosingTime>(this, [this](const BankClosingTime&) {
        // A sign replaced by a later one can still hear the event, so each checks that it is the
        // instance.
        if (scene().Instance<OpenCloseSignAnimation>() == this && BanKOpen) Close();
    });
}

void OpenCloseSignAnimation::OnDestroy() {
    scene().tweens().Kill(turn_);
}

void OpenCloseSignAnimation::open() {
    ChangeSign(true);
    if (auto* spawner = scene().Instance<CustomerManager>()) spawner->allowCustomers = true;
    BanKOpen = true;
}

void OpenCloseSignAnimation::Close() {
    ChangeSign(false);
    if (auto* spawner = scene().Instance<CustomerManager>()) spawner->allowCustomers = false;
    BanKOpen = false;
}

void OpenCloseSignAnimation::ChangeSign(bool opened) {
    // The earlier turn is stopped first, or two tweens would write the same rotation.
    scene().tweens().Kill(turn_);
    turn_ = 0;
    if (!m_OpenSign) return;
    Transform& sign = m_OpenSign->transform();
    TweenOptions options;
    options.duration = m_ScaleDuration;
    options.ease = Ease::Linear;
    options.target = m_OpenSign;
    turn_ = scene().tweens().Rotation(
        [&sign] { return sign.localRotation(); }, [&sign](Quat q) { sign.SetLocalRotation(q); },
        EulerToQuat(Vec3(0.0f, opened ? kOpenYaw : kClosedYaw, 0.0f)), options);
}

bool OpenCloseSignAnimation::IsTurning() const {
    // A finished turn leaves its id in turn_, so a nonzero id alone does not prove that the sign
    // is moving.
    return turn_ != 0 && scene().tweens().IsActive(turn_);
}

void OpenCloseSignAnimation::Reflect(TypeBuilder<OpenCloseSignAnimation>& t) {
    using S = OpenCloseSignAnimation;
    t.field("m_OpenSign", &S::m_OpenSign)
        .field("m_ScaleDuration", &S::m_ScaleDuration)
        .field("BanKOpen", &S::BanKOpen)
        .readonly("turning", [](const S& s) { return s.IsTurning(); })
        .op("open", &S::open)
        .op("Close", &S::Close)
        .op("ChangeSign", &S::ChangeSign);
}

}  // namespace vk
