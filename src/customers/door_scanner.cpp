/*
 * Runs a hold-to-scan button and the chain of events a finished scan sets off. The press and
 * release handlers only flip isFilling; Update turns that flag into progress in fillAmount and, at
 * 1, calls OnFullyFilled, which goes straight on to YourMethod. That method opens the two staff
 * doors, closes the scanner panel and queues Leave. During the onboarding scan step it also queues
 * WaitToOpen, which starts a short camera tour, each step of it queuing the next by name.
 */
#include "customers/door_scanner.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "customers/door.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_parts.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/look.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/camera_position_changer.h"
#include "player/rpg_camera.h"

namespace vk {

namespace {

GameObject* FirstChild(GameObject* object) {
    if (!object) return nullptr;
    Transform* child = object->transform().GetChild(0);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

// FirstStays keeps the earliest scanner as the scene's instance if a second one is created.
void DoorScanner::Awake() {
    scene().RegisterInstance(this, InstancePolicy::FirstStays);
}

void DoorScanner::Start() {
    if (button && ScanText) ScanText->text = "SCAN ID";
}

void DoorScanner::Update() {
    // A zero or negative duration would fill at once or never; both read as "at once".
    const float r = fillDuration > 0.0f ? deltaTime() / fillDuration : 1.0f;
    // Progress is a fraction from 0 to 1. With fillDuration 3 and a frame of 0.03 seconds, r is
    // 0.01, so about 100 frames of holding complete the scan; with fillDuration 0, r is 1 and one
    // frame does it.
    if (isFilling) {
        fillAmount = std::min(1.0f, fillAmount + r);
        if (fillImage) fillImage->SetFillAmount(fillAmount);
        if (auto* gm = scene().Instance<GameManager>()) gm->ScanSound();
        if (fillAmount >= 1.0f) {
            // The follow-ups run while Scan is still false and isFilling still true; both change
            // only afterwards. With isFilling cleared, the next frames take the draining branch,
            // so the scan does not complete again without a new press.
            OnFullyFilled();
            Scan = true;
            isFilling = false;
        }
    } else if (fillAmount > 0.0f) {
        fillAmount = std::max(0.0f, fillAmount - r);
        // The picture shows the progress that is left, not the last one held.
        if (fillImage) fillImage->SetFillAmount(fillAmount);
    }
}

void DoorScanner::OnButtonPressed() {
    if (ScanImage) ScanImage->SetActive(true);
    isFilling = true;
    if (ScanText) ScanText->text = "MATCHING...";
}

void DoorScanner::OnButtonReleased() {
    if (ScanImage) ScanImage->SetActive(false);
    isFilling = false;
    if (ScanText) ScanText->text = "MATCH NOT FOUND";
}

void DoorScanner::OnFullyFilled() {
    if (ScanImage) ScanImage->SetActive(false);
    YourMethod();
}

void DoorScanner::YourMethod() {
    auto* gm = scene().Instance<GameManager>();
    auto* tracker = scene().Instance<storePurchase>();

    if (tracker) {
        // Both doors get the player's position to open from, or the world origin when there is no
        // manager or player.
        const Vec3 at = gm && gm->player ? gm->player->transform().position() : Vec3(0.0f);
        for (GameObject* staffDoor : {tracker->StoreDoor3, tracker->StoreDoor4}) {
            if (!staffDoor) continue;
            SetHighlight(staffDoor, false);
            if (auto* d = staffDoor->GetComponent<Door>()) d->Open(at);
            GameManager::SetInteractable(staffDoor, false);
        }
    }
    // The doors above need only the tracker; everything from here on needs the manager.
    if (!gm) return;
    gm->doorSound();

    Show(gm->DoorScanner, false);
    if (gm->Leave) gm->Leave->gameObject().SetActive(false);
    // The panel and its button vanish at once, but the camera view and the joystick come back only
    // after this delay.
    Invoke("Leave", kLeaveDelay);

    SaveStore& store = *services().store;
    // The stored flag makes the deposit desk's indicator a one-time hint: it reads 0 until the
    // first finished scan, and later scans or runs skip this block.
    if (store.LoadInt(kDepositPCKey, 0) == 0) {
        GameManager::SetIndicator(gm->DepositDesk, true);
        store.StoreInt(kDepositPCKey, 1);
    }

    // Only a scan finished at step kScanStep moves the tutorial on; at another step the doors
    // still open but no task, arrow or tag changes.
    if (tracker && tracker->OnBoardingNumber == kScanStep) {
        if (auto* arrows = scene().Instance<TaskArrows>()) {
            Show(arrows->Scanner_Arrow, false);
            Show(arrows->DepositPc_Arrow, true);
        }
        gm->SetTask("Go To Deposit Counter");
        SetTag(FirstChild(gm->Scanner), "Untagged");
        // Index 1 is used, so the list must hold at least two entries.
        if (gm->DepositThings.size() > 1) SetTag(gm->DepositThings[1], "Target");
        Invoke("WaitToOpen", kWaitToOpenDelay);
        tracker->NextOnboarding();
    }
}

void DoorScanner::Leave() {
    if (auto* views = scene().Instance<CameraPositionChanger>()) views->LeaveBilling();
    if (auto* gm = scene().Instance<GameManager>()) Show(gm->Joystick, true);
}

// Timed from the finished scan, this runs at 1.5 seconds, the notice is refreshed at 3.5, and the
// camera turns to the desk at 1.6 and to the door at 3.6. The joystick returns at 5.1.
void DoorScanner::WaitToOpen() {
    if (auto* gm = scene().Instance<GameManager>()) {
        Show(gm->notices.Unlock_Text_Bg, true);
        if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text = "Go To Your Seat";
    }
    Invoke("Textupdate", kNoticeTime);
    Invoke("MoveCamToPick", kMoveCamToPickDelay);
}

void DoorScanner::MoveCamToPick() {
    auto* gm = scene().Instance<GameManager>();
    // A missing camera or desk skips only the turn. The next step is queued regardless, because
    // the end of the chain is what gives the joystick back.
    if (auto* cam = scene().Instance<RPGCamera>(); cam && gm && gm->DepositDesk)
        cam->RotateToward(gm->DepositDesk);
    if (gm) Show(gm->Joystick, false);
    Invoke("MoveCamToDoor", kMoveCamToDoorDelay);
}

void DoorScanner::MoveCamToDoor() {
    auto* tracker = scene().Instance<storePurchase>();
    if (auto* cam = scene().Instance<RPGCamera>(); cam && tracker && tracker->StoreDoor4)
        cam->RotateToward(tracker->StoreDoor4);
    Invoke("MoveCamTo", kMoveCamToDelay);
}

void DoorScanner::MoveCamTo() {
    if (auto* gm = scene().Instance<GameManager>()) Show(gm->Joystick, true);
}

void DoorScanner::Textupdate() {
    if (auto* gm = scene().Instance<GameManager>()) gm->Textupdate();
}

void DoorScanner::Reflect(TypeBuilder<DoorScanner>& t) {
    using S = DoorScanner;
    // The op names include the strings this class passes to Invoke, so renaming a follow-up means
    // changing both places.
    t.field("fillImage", &S::fillImage)
        .field("ScanImage", &S::ScanImage)
        .field("button", &S::button)
        .field("Scan", &S::Scan)
        .field("fillDuration", &S::fillDuration)
        .field("isFilling", &S::isFilling)
        .field("fillAmount", &S::fillAmount)
        .field("ScanText", &S::ScanText)
        .op("OnButtonPressed", &S::OnButtonPressed)
        .op("OnButtonReleased", &S::OnButtonReleased)
        .op("OnFullyFilled", &S::OnFullyFilled)
        .op("YourMethod", &S::YourMethod)
        .op("Leave", &S::Leave)
        .op("WaitToOpen", &S::WaitToOpen)
        .op("MoveCamToPick", &S::MoveCamToPick)
        .op("MoveCamToDoor", &S::MoveCamToDoor)
        .op("MoveCamTo", &S::MoveCamTo)
        .op("Textupdate", &S::Textupdate);
}

}  // namespace vk
