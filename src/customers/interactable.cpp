/*
 * Turns a press of the action button into the task chosen by SelectTask. Interact looks the task
 * up in the InteractionTasks table, runs its row on this point and then hides the button if the
 * row says so. The rows are registered from Reflect, so reflection has to run before a press can
 * do anything. The first point created also listens to scene events on behalf of the others. The
 * remaining helpers reach the manager, tracker, camera and doors, and do nothing or return a
 * neutral value when one is absent.
 */
#include "customers/interactable.h"

#include "cash/cash_generator.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/level_bar_handling.h"
#include "core/saved_numbers.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "customers/door.h"
#include "customers/door_scanner.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_parts.h"
#include "customers/interaction_tasks.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/camera_position_changer.h"
#include "player/rpg_camera.h"

namespace vk {

// The numbers repeat those of the task enum in the header, for example StockLaptop is 28 in both,
// so a new task has to be added in both places with the same value.
void RegisterTaskEnum() {
    RegisterEnum<task>("task", {{"door", 0},
                                {"door2", 1},
                                {"trashPick", 2},
                                {"trashbin", 3},
                                {"customer", 4},
                                {"storePurchase", 5},
                                {"box", 6},
                                {"laptop", 7},
                                {"storestatus", 8},
                                {"shirtsRack1", 9},
                                {"Billing", 10},
                                {"LoanDesk", 11},
                                {"LoanRecDesk", 12},
                                {"WithdrawDesk", 13},
                                {"BillDesk", 14},
                                {"Reception", 15},
                                {"TicketMachine", 16},
                                {"AtmMachine", 17},
                                {"VaultDoor", 18},
                                {"PicknDrop", 19},
                                {"VaultDoor2", 20},
                                {"AllDoors", 21},
                                {"SpecialCustomer", 22},
                                {"CarShowroom", 23},
                                {"UnblockCounter", 24},
                                {"CarCustomer", 25},
                                {"CarLoanDesk", 26},
                                {"InvestmentDesk", 27},
                                {"StockLaptop", 28}});
}

// Later points leave before subscribing, so one event is handled once and not once per point in
// the scene.
void Interactable::Awake() {
    // The first point answers for all of them.
    if (!scene().RegisterInstance<Interactable>(this, InstancePolicy::FirstStays)) return;
    EventBus& events = scene().events();
    events.Subscribe<FrontDoorsOpenWanted>(
        this, [this](const FrontDoorsOpenWanted&) { OpenFrontDoors(); });
    // This handler switches off the points under the object named in the event, not the point that
    // subscribed.
    events.Subscribe<InteractionPointsOff>(
        this, [](const InteractionPointsOff& e) { SetPartsEnabled<Interactable>(e.under, false); });
}

// The first press ever also removes the onboarding hint and stores that fact, so the block is
// skipped on later presses and later runs. Hiding the button comes after the task has run, so it
// overrides whatever the task did to the button.
void Interactable::Interact() {
    if (SaveStore* store = services().store; store && store->LoadInt("actionBTNonboard") == 0) {
        store->StoreInt("actionBTNonboard", 1);
        if (GameManager* gm = Manager()) Show(gm->actionbtnOnboard, false);
    }
    if (GameManager* gm = Manager()) gm->ClickSound();
    RunTask();
    if (HidesActionButtonAfter()) ShowActionButton(false);
}

// A task whose row has no run function does nothing here, though Interact still plays the click
// and applies the row's hiding rule.
void Interactable::RunTask() {
    const InteractionTasks::Row& row = InteractionTasks::Get().Of(SelectTask);
    if (row.run) row.run(*this);
}

bool Interactable::HidesActionButtonAfter() const {
    return InteractionTasks::Get().Of(SelectTask).hidesActionButton;
}

// One match is enough, because door() opens both front doors. With no such point in the scene the
// call only logs a warning.
void Interactable::OpenFrontDoors() {
    // The front doors' own point, whichever point the lookup that called this reached.
    for (Interactable* point : scene().FindObjectsOfType<Interactable>(true)) {
        if (point->SelectTask == task::door) {
            point->door();
            return;
        }
    }
    log().Warning("Interactable: no front-door point to open the doors with");
}

// Looks just one level up, so a point without a parent, or nested deeper under its desk, gets
// nullptr.
Counter* Interactable::DeskCounter() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<Counter>() : nullptr;
}

void Interactable::Textupdate() {
    if (GameManager* gm = Manager()) gm->Textupdate();
}

// Shared helpers.

GameManager* Interactable::Manager() const {
    return scene().Instance<GameManager>();
}

storePurchase* Interactable::Tracker() const {
    return scene().Instance<storePurchase>();
}

// Without a tracker the result is -1, which cannot be mistaken for a real step such as 0, the
// front-door step.
int Interactable::OnboardingStep() const {
    const storePurchase* tracker = Tracker();
    return tracker ? tracker->OnBoardingNumber : -1;
}

// The live level bar wins over the saved value. With neither a bar nor a store the level is 1, the
// same as for a store that holds no level yet.
int Interactable::Level() const {
    if (const auto* bar = FirstPart<LevelBarHandling>(scene())) return bar->currentLevel;
    // Until the level bar exists, the level it keeps in the store.
    const SaveStore* store = services().store;
    return store ? LoadSavedInt(*this, "CurrentLevel", 1) : 1;
}

// A scene without a scanner counts as not scanned.
bool Interactable::ScanDone() const {
    const auto* scanner = FirstPart<DoorScanner>(scene());
    return scanner && scanner->Scan;
}

void Interactable::Notice(const std::string& message, float seconds) {
    if (GameManager* gm = Manager()) gm->ShowNotice(message, seconds);
}

void Interactable::SetTaskText(const std::string& text) {
    if (GameManager* gm = Manager()) gm->SetTask(text);
}

// The button belongs to the look ray, which shows it when it picks up a new item. Hiding it here
// leaves the ray's currentItem alone, so it stays hidden while the player keeps looking at the
// same point and returns after looking away and back.
void Interactable::ShowActionButton(bool shown) {
    auto* ray = scene().Instance<interactableRaycast>();
    if (ray && ray->actionBTN) ray->actionBTN->gameObject().SetActive(shown);
}

void Interactable::ShowArrow(GameObject* TaskArrows::*arrow, bool shown) {
    ShowTaskArrow(scene(), arrow, shown);
}

// Without a manager or player, the point's own position stands in, so doors still get a nearby
// place to open from.
void Interactable::PlayerPosition(Vec3& out) const {
    const GameManager* gm = Manager();
    out = gm && gm->player ? gm->player->transform().position() : transform().position();
}

// Callers may pass a null object or one without a Door; both are ignored. The vault flag picks
// OpenVault over Open: Vaultdoor2 passes true, while VaultDoor and the front doors pass false.
void Interactable::OpenDoorToward(GameObject* doorObject, bool vault) {
    if (!doorObject) return;
    Vec3 player{0.0f};
    PlayerPosition(player);
    Door* door = doorObject->GetComponent<Door>();
    if (!door) return;
    if (vault) {
        door->OpenVault(player);
    } else {
        door->Open(player);
    }
}

// The view is passed as a member pointer, for example MoveToEmpAreaPostion from door2, so callers
// need no lookup or null check of their own.
void Interactable::CameraView(void (CameraPositionChanger::*view)()) {
    if (auto* views = FirstPart<CameraPositionChanger>(scene())) (views->*view)();
}

void Interactable::TurnCameraToward(GameObject* target) {
    if (!target) return;
    if (auto* follow = FirstPart<RPGCamera>(scene())) follow->RotateToward(target);
}

void Interactable::Reflect(TypeBuilder<Interactable>& t) {
    // The enum names go in first, ahead of the SelectTask field that uses the type. The three
    // calls after it fill the task table that RunTask reads.
    RegisterTaskEnum();
    RegisterDoorTasks();
    RegisterDeskTasks();
    RegisterMachineTasks();
    using I = Interactable;
    t.field("SelectTask", &I::SelectTask)
        .field("DoorOpen", &I::DoorOpen)
        .field("Reception_lock_popup", &I::Reception_lock_popup)
        .op("Interact", &I::Interact)
        .op("StartBilling", &I::StartBilling)
        .op("WithDrawDeskk", &I::WithDrawDeskk)
        .op("LoanDesk", &I::LoanDesk)
        .op("LoanDeskRec", &I::LoanDeskRec)
        .op("BillDesk", &I::BillDesk)
        .op("InvestmentDesk", &I::InvestmentDesk)
        .op("InstallmentDesk", &I::InstallmentDesk)
        .op("Reception", &I::Reception)
        .op("door", &I::door)
        .op("door2", &I::door2)
        .op("Curruntdoor", &I::Curruntdoor)
        .op("VaultDoor", &I::VaultDoor)
        .op("Vaultdoor2", &I::Vaultdoor2)
        .op("OpenFrontDoors", &I::OpenFrontDoors)
        .op("trashDestroy", &I::trashDestroy)
        .op("hold", &I::hold)
        .op("openLaptop", &I::openLaptop)
        .op("storestatusCall", &I::storestatusCall)
        .op("addShirts", &I::addShirts)
        .op("Ticket_Machine", &I::Ticket_Machine)
        .op("AtmMachine", &I::AtmMachine)
        .op("OpenStocks", &I::OpenStocks)
        .op("Wait", &I::Wait)
        .op("Waittoopen", &I::Waittoopen)
        .op("Textupdate", &I::Textupdate)
        .op("MoveToPos", &I::MoveToPos);
}

}  // namespace vk
