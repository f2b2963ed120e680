#include "customers/interactable.h"

#include "cash/cash_generator.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/optional_parts.h"
#include "core/store_purchase.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_parts.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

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

void Interactable::Awake() {
    scene().RegisterInstance<Interactable>(this, InstancePolicy::FirstStays);
}

void Interactable::Interact() {
    if (SaveStore* store = services().store; store && store->LoadInt("actionBTNonboard") == 0) {
        store->StoreInt("actionBTNonboard", 1);
        if (GameManager* gm = Manager()) Show(gm->actionbtnOnboard, false);
    }
    if (GameManager* gm = Manager()) gm->ClickSound();
    RunTask();
    if (HidesActionButtonAfter()) ShowActionButton(false);
}

void Interactable::RunTask() {
    switch (SelectTask) {
        case task::door:
            door();
            break;
        case task::door2:
            door2();
            break;
        case task::trashPick:
            if (auto* loose = scene().Instance<CashGenerator>()) loose->PickNearestCash();
            break;
        case task::trashbin:
            if (GameManager* gm = Manager()) gm->droptrashSound();
            ShowActionButton(false);
            trashDestroy();
            break;
        case task::customer:
        case task::storePurchase:
            break;
        case task::box:
            hold();
            break;
        case task::laptop:
            openLaptop();
            break;
        case task::storestatus:
            storestatusCall();
            break;
        case task::shirtsRack1:
            addShirts();
            break;
        case task::Billing:
            if (ScanDone()) StartBilling();
            break;
        case task::LoanDesk:
            LoanDesk();
            break;
        case task::LoanRecDesk:
            LoanDeskRec();
            break;
        case task::WithdrawDesk:
            WithDrawDeskk();
            break;
        case task::BillDesk:
            BillDesk();
            break;
        case task::Reception:
            Reception();
            break;
        case task::TicketMachine:
            Ticket_Machine();
            break;
        case task::AtmMachine:
            AtmMachine();
            break;
        case task::VaultDoor:
            VaultDoor();
            break;
        case task::PicknDrop:
            log().Info("CashpickAnddrop");
            break;
        case task::VaultDoor2:
            Vaultdoor2();
            break;
        case task::AllDoors:
            Curruntdoor();
            break;
        case task::SpecialCustomer:
            CallOn(&gameObject(), "SpecialCustomer", "OnPlayerInteract");
            break;
        case task::CarShowroom:
            if (auto* animator = GetComponent<Animator>()) animator->Play("Carshowroom");
            break;
        case task::UnblockCounter:
            if (Counter* k = DeskCounter()) k->ShowUnBlockpopup();
            break;
        case task::CarCustomer: {
            ShowActionButton(false);
            Show(ReadPartObject(scene(), "CF_UIManager", "CarSale_UI_Panle"), true);
            const Value car = [&] {
                Component* buyer = PartOn(&gameObject(), "CarCustomer");
                const FieldInfo* f = buyer ? buyer->Type().FindField("Target") : nullptr;
                return f ? f->get(*buyer) : Value();
            }();
            CallPart(scene(), "CF_UIManager", "ShowCar_FinancePolicy", {car});
            break;
        }
        case task::CarLoanDesk:
            InstallmentDesk();
            break;
        case task::InvestmentDesk:
            InvestmentDesk();
            break;
        case task::StockLaptop:
            OpenStocks();
            break;
    }
}

bool Interactable::HidesActionButtonAfter() const {
    switch (SelectTask) {
        case task::door:
        case task::door2:
        case task::trashPick:
        case task::customer:
        case task::storePurchase:
        case task::box:
        case task::laptop:
        case task::storestatus:
        case task::shirtsRack1:
        case task::Billing:
        case task::TicketMachine:
        case task::VaultDoor2:
        case task::AllDoors:
            return true;
        default:
            return false;
    }
}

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

int Interactable::OnboardingStep() const {
    const storePurchase* tracker = Tracker();
    return tracker ? tracker->OnBoardingNumber : -1;
}

int Interactable::Level() const {
    const int level = ReadPartInt(scene(), "LevelBarHandling", "currentLevel", -1);
    if (level >= 0) return level;
    // Until the level bar exists, the level it keeps in the store.
    const SaveStore* store = services().store;
    return store ? store->LoadInt("CurrentLevel", 1) : 1;
}

bool Interactable::ScanDone() const {
    return ReadPartBool(scene(), "DoorScanner", "Scan", false);
}

void Interactable::Notice(const std::string& message, float seconds) {
    if (GameManager* gm = Manager()) gm->ShowNotice(message, seconds);
}

void Interactable::SetTaskText(const std::string& text) {
    if (GameManager* gm = Manager()) gm->SetTask(text);
}

void Interactable::ShowActionButton(bool shown) {
    auto* ray = scene().Instance<interactableRaycast>();
    if (ray && ray->actionBTN) ray->actionBTN->gameObject().SetActive(shown);
}

void Interactable::ShowArrow(const char* arrow, bool shown) {
    ShowPartObject(scene(), "TaskArrows", arrow, shown);
}

void Interactable::PlayerPosition(Vec3& out) const {
    const GameManager* gm = Manager();
    out = gm && gm->player ? gm->player->transform().position() : transform().position();
}

void Interactable::OpenDoorToward(GameObject* doorObject, bool vault) {
    if (!doorObject) return;
    Vec3 player{0.0f};
    PlayerPosition(player);
    CallOn(doorObject, "Door", vault ? "OpenVault" : "Open", {Value(player)});
}

void Interactable::CameraView(const char* view) {
    CallPart(scene(), "CameraPositionChanger", view);
}

void Interactable::TurnCameraToward(GameObject* target) {
    if (target) CallPart(scene(), "RPGCamera", "RotateToward", {Value(target)});
}

void Interactable::Reflect(TypeBuilder<Interactable>& t) {
    RegisterTaskEnum();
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
