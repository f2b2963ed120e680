// The doors the action button opens: the front doors, the employee-area door with its
// scanner, the vault doors and a door's own point.
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/store_purchase.h"
#include "customers/interactable.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_tasks.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "player/camera_position_changer.h"

namespace vk {

namespace {

constexpr float kDoorRefusalSeconds = 3.0f;
constexpr float kScannerPanelDelay = 1.0f;
// The onboarding step at which opening the front doors is the task.
constexpr int kFrontDoorStep = 0;

}  // namespace

// Without a tracker both door pointers are null and nothing opens, yet DoorOpen is still set and
// the sound still plays.
void Interactable::door() {
    storePurchase* tracker = Tracker();
    GameObject* door1 = tracker ? tracker->StoreDoor1 : nullptr;
    GameObject* door2 = tracker ? tracker->StoreDoor2 : nullptr;
    for (GameObject* d : {door1, door2}) {
        SetHighlight(d, false);
        OpenDoorToward(d, false);
        GameManager::SetInteractable(d, false);
    }
    DoorOpen = true;
    // Only the opening at step 0 advances the tutorial, since NextOnboarding moves it on; later
    // openings just work the doors. The marker switched off is the first child of StoreDoor2.
    if (tracker && tracker->OnBoardingNumber == kFrontDoorStep) {
        Transform* marker = door2 ? door2->transform().GetChild(0) : nullptr;
        GameManager::SetIndicator(marker ? &marker->gameObject() : nullptr, false);
        SetTaskText("Clean The Bank");
        tracker->NextOnboarding();
    }
    if (GameManager* gm = Manager()) gm->doorSound();
}

void Interactable::door2() {
    const SaveStore* store = services().store;
    const bool ticket = store && store->LoadInt("Ticket") == 1;
    const bool scanned = ScanDone();
    // A finished scan is refused with "Door Is Opened" whatever the ticket says, and an unscanned
    // player without the ticket flag gets "Open The Bank!". Only ticket 1 with no scan yet goes on
    // to the scanner.
    if (!ticket || scanned) {
        Notice(scanned ? "Door Is Opened" : "Open The Bank!", kDoorRefusalSeconds);
        return;
    }
    CameraView(&CameraPositionChanger::MoveToEmpAreaPostion);
    GameManager* gm = Manager();
    if (gm) {
        GameManager::SetIndicator(gm->Scanner, false);
        Show(gm->Joystick, false);
    }
    // The panel appears a second after the camera starts for the employee area. The joystick
    // hidden above is shown again by the scanner's own Leave once the scan is done.
    Invoke("Wait", kScannerPanelDelay);
}

// Runs by name from door2, and does nothing if the manager is gone by then.
void Interactable::Wait() {
    GameManager* gm = Manager();
    if (!gm) return;
    Show(gm->DoorScanner, true);
    if (gm->Leave) {
        // A Leave that cannot be pressed would keep the player at the scanner until the scan.
        gm->Leave->interactable = true;
        gm->Leave->gameObject().SetActive(true);
    }
}

// These two doors open the ordinary way, through Open and not OpenVault.
void Interactable::VaultDoor() {
    storePurchase* tracker = Tracker();
    if (!tracker) return;
    OpenDoorToward(tracker->VaultDoor1, false);
    OpenDoorToward(tracker->VaultDoor2, false);
    if (tracker->VaultDoor1) {
        // Index 1 is the door's second child; a door with fewer children leaves this step out.
        if (Transform* second = tracker->VaultDoor1->transform().GetChild(1))
            second->gameObject().SetActive(false);
    }
    if (GameManager* gm = Manager()) gm->doorSound();
}

// The inner pair opens through OpenVault, and highlights go off first so the doors do not stay
// outlined as they move.
void Interactable::Vaultdoor2() {
    storePurchase* tracker = Tracker();
    if (!tracker) return;
    for (GameObject* d : {tracker->VaultDoor3, tracker->VaultDoor4}) {
        SetHighlight(d, false);
        OpenDoorToward(d, true);
    }
}

// The point sits on the door object itself, so this works for a door the tracker does not know.
void Interactable::Curruntdoor() {
    SetHighlight(&gameObject(), false);
    OpenDoorToward(&gameObject(), false);
    if (GameManager* gm = Manager()) gm->doorSound();
}

// The last argument says whether Interact hides the action button after the run. VaultDoor passes
// false, so its button stays up after a press; the other four hide it.
void Interactable::RegisterDoorTasks() {
    InteractionTasks& tasks = InteractionTasks::Get();
    constexpr bool kHides = true;
    tasks.Register(
        task::door, [](Interactable& i) { i.door(); }, kHides);
    tasks.Register(
        task::door2, [](Interactable& i) { i.door2(); }, kHides);
    tasks.Register(
        task::VaultDoor, [](Interactable& i) { i.VaultDoor(); }, false);
    tasks.Register(
        task::VaultDoor2, [](Interactable& i) { i.Vaultdoor2(); }, kHides);
    tasks.Register(
        task::AllDoors, [](Interactable& i) { i.Curruntdoor(); }, kHides);
}

}  // namespace vk
