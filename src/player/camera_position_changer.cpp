/*
 * Moves the camera object between fixed views by tweening its transform while the follow camera is
 * disabled, and hands control back to following. The fixed views run through GlideTo, while the
 * robbery and parking views only turn the camera where it stands. These views share one transform,
 * so each calls StopViews before it starts. Awake ties the day's end, the new day and a left seat
 * to the matching moves.
 */
#include "player/camera_position_changer.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "player/rpg_camera.h"

namespace vk {

namespace {

constexpr const char* kThiefRoutine = "ThiefView";
constexpr float kCameraBackDelay = 0.05f;

// The target is the key KillTarget cancels by. Camera tweens use the camera object and TurnPlayer
// uses the player, so StopViews ends a camera glide without cutting the manager's turn short.
TweenOptions Glide(float duration, const void* target) {
    TweenOptions o;
    o.duration = duration;
    o.ease = Ease::InOutQuad;
    o.target = target;
    return o;
}

}  // namespace

void CameraPositionChanger::Awake() {
    scene().RegisterInstance<CameraPositionChanger>(this, InstancePolicy::LastWins);
    EventBus& events = scene().events();
    events.Subscribe<DayEnded>(this, [this](const DayEnded&) {
        // A component replaced under LastWins may still be subscribed; this check lets only the
        // registered one move its camera.
        if (scene().Instance<CameraPositionChanger>() == this) MoveToDayEndPostion();
    });
    events.Subscribe<NewDayBegan>(this, [this](const NewDayBegan&) {
        if (scene().Instance<CameraPositionChanger>() == this) BackToFollowView();
    });
    events.Subscribe<SeatLeft>(this, [this](const SeatLeft&) {
        if (FirstPart<CameraPositionChanger>(scene()) == this) LeaveBilling();
    });
}

void CameraPositionChanger::BackToFollowView() {
    // The player camera blinks off for a moment and comes back level, following the player.
    auto* gm = scene().Instance<GameManager>();
    GameObject* cam = gm ? gm->PlayerCam : nullptr;
    if (!cam) return;
    if (auto* follow = cam->GetComponent<RPGCamera>()) follow->SetEnabled(true);
    cam->SetActive(false);
    Invoke(
        [cam] {
            cam->SetActive(true);
            if (auto* follow = cam->GetComponent<RPGCamera>()) follow->y = 0.0f;
        },
        kCameraBackDelay, "CameraBack");
}

void CameraPositionChanger::OnDestroy() {
    // The parking turn's completion calls back into this component.
    scene().tweens().KillTarget(&gameObject());
}

// Prefers the RPGCamera on this same object and falls back to the scene's registered one. The
// result can be null, so callers check it.
RPGCamera* CameraPositionChanger::Follow() const {
    if (auto* own = GetComponent<RPGCamera>()) return own;
    return scene().Instance<RPGCamera>();
}

// Both steps are needed: while the robbery routine waits it has no tween to kill, and left running
// it would turn the camera in the middle of a later view.
void CameraPositionChanger::StopViews() {
    StopCoroutine(kThiefRoutine);
    scene().tweens().KillTarget(&gameObject());
}

// A missing anchor is rejected before StopViews, so the view already running carries on
// undisturbed. Position and rotation are two tweens of equal length and ease, and so arrive
// together.
void CameraPositionChanger::GlideTo(GameObject* anchor, const char* anchorName) {
    if (!anchor) {
        log().Error(std::string("CameraPositionChanger: no ") + anchorName + " view set up");
        return;
    }
    StopViews();
    // Left on, the follow camera would write its own position and rotation in LateUpdate and fight
    // the glide.
    if (RPGCamera* follow = Follow()) follow->SetEnabled(false);
    Transform* cam = &transform();
    const Transform& to = anchor->transform();
    // The end pose is read once here, so the glide does not track an anchor that moves later.
    scene().tweens().Vec3([cam] { return cam->position(); }, [cam](Vec3 p) { cam->SetPosition(p); },
                          to.position(), Glide(moveDuration, &gameObject()));
    scene().tweens().Rotation([cam] { return cam->rotation(); },
                              [cam](Quat q) { cam->SetRotation(q); }, to.rotation(),
                              Glide(moveDuration, &gameObject()));
}

// Like the other views below, hands GlideTo the field's name too, so the error log tells which
// anchor is not set.
void CameraPositionChanger::MoveToBillingPostion() {
    GlideTo(BillingPostion, "BillingPostion");
}
void CameraPositionChanger::MoveToLoanPostion() {
    GlideTo(LoanPostion, "LoanPostion");
}
void CameraPositionChanger::MoveToLoanRecPostion() {
    GlideTo(LoanRecPostion, "LoanRecPostion");
}
void CameraPositionChanger::MoveRecCamPostion() {
    GlideTo(RecCamPosition, "RecCamPosition");
}
void CameraPositionChanger::MoveWithdrawCamPostion() {
    GlideTo(WithdrawCamPosition, "WithdrawCamPosition");
}
void CameraPositionChanger::MoveBillCamPostion() {
    GlideTo(BillCamPosition, "BillCamPosition");
}
void CameraPositionChanger::MoveInvestmentCamPostion() {
    GlideTo(InvesementCamPosition, "InvesementCamPosition");
}
void CameraPositionChanger::MoveCarLoanCamPostion() {
    GlideTo(CarLoanPostion, "CarLoanPostion");
}
void CameraPositionChanger::MoveToEmpAreaPostion() {
    GlideTo(EmpCamPosition, "EmpCamPosition");
}
void CameraPositionChanger::MoveToDayEndPostion() {
    GlideTo(DayEndCamPosition, "DayEndCamPosition");
}

// There is no glide back: once enabled, RPGCamera places the camera behind its target in its next
// LateUpdate. Without a follow camera the current view is left as it is.
void CameraPositionChanger::LeaveBilling() {
    RPGCamera* follow = Follow();
    if (!follow) {
        log().Error("CameraPositionChanger: no follow camera to switch back on");
        return;
    }
    StopViews();
    follow->SetEnabled(true);
}

// Takes the GameManager's player first, then the follow camera's target, and does nothing when
// neither exists. A look with pitch 20 and heading 90 turns the body to heading 90 with pitch 0.
void CameraPositionChanger::TurnPlayer(const Quat& look) {
    auto* game = scene().Instance<GameManager>();
    GameObject* player = game && game->player ? game->player : nullptr;
    if (!player) {
        if (RPGCamera* follow = Follow()) player = follow->target;
    }
    if (!player) return;
    // Upright: the manager turns to the look's heading, the pitch stays with the camera.
    const Quat heading = EulerToQuat(0.0f, QuatToEuler(look).y, 0.0f);
    Transform* body = &player->transform();
    scene().tweens().Rotation([body] { return body->rotation(); },
                              [body](Quat q) { body->SetRotation(q); }, heading,
                              Glide(kPlayerTurnDuration, player));
}

void CameraPositionChanger::MoveTheifPostion() {
    if (!ThiefPosition) {
        log().Error("CameraPositionChanger: no ThiefPosition set up");
        return;
    }
    StopViews();
    StartCoroutine(ThiefView(), kThiefRoutine);
}

// With the default moveDuration of 1, the camera turns from second 1 to second 2, and the manager
// turns at second 7. After each wait the routine checks whether following is back on and, if so,
// ends without touching the camera or the manager.
Routine CameraPositionChanger::ThiefView() {
    RPGCamera* follow = Follow();
    if (follow) follow->SetEnabled(false);
    const Vec3 point = ThiefPosition->transform().position();
    // Worked out before the waits, so the turn aims at where the view point stood at the start.
    // Without a follow camera it is the current rotation.
    const Quat look = follow ? follow->LookFromCamera(point) : transform().rotation();
    // The robbery switches following back on when it ends; from then on this view has nothing
    // more to do.
    const auto followingAgain = [this] {
        RPGCamera* f = Follow();
        return f && f->enabled();
    };

    co_await WaitForSeconds(kThiefTurnDelay);
    if (followingAgain()) co_return;
    Transform* cam = &transform();
    scene().tweens().Rotation([cam] { return cam->rotation(); },
                              [cam](Quat q) { cam->SetRotation(q); }, look,
                              Glide(moveDuration, &gameObject()));

    co_await WaitForSeconds(kThiefHoldTime);
    if (followingAgain()) co_return;
    TurnPlayer(look);
    // Taken from where the turn ends, so following resumes facing the thieves' way.
    if (RPGCamera* f = Follow()) f->TakeAngles(look);
}

void CameraPositionChanger::MoveParkingPosition(GameObject* slot) {
    if (!slot) return;
    RPGCamera* follow = Follow();
    if (!follow) {
        log().Error("CameraPositionChanger: no follow camera to turn toward the parking slot");
        return;
    }
    StopViews();
    const Quat look = follow->LookFromCamera(slot->transform().position());
    follow->SetEnabled(false);

    TweenOptions options = Glide(moveDuration, &gameObject());
    // The order inside matters: RPGCamera::OnEnable sets x to its target's heading, so TakeAngles
    // has to come after SetEnabled for the look's angles to stay.
    options.onComplete = [this, look] {
        if (RPGCamera* f = Follow()) {
            f->SetEnabled(true);
            f->TakeAngles(look);
        }
    };
    Transform* cam = &transform();
    scene().tweens().Rotation([cam] { return cam->rotation(); },
                              [cam](Quat q) { cam->SetRotation(q); }, look, std::move(options));
    // Takes 0.1 seconds against the camera's moveDuration, so at the default of 1 the manager
    // already faces the slot when following resumes.
    TurnPlayer(look);
}

}  // namespace vk
