// The tasks of the machines and the side businesses: ticket machine, ATM, trash, the box,
// the laptops and the shirts rack.
#include "cash/cash_generator.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/store_purchase.h"
#include "customers/interactable.h"
#include "customers/interaction_parts.h"
#include "customers/interaction_tasks.h"
#include "customers/pc_manager.h"
#include "customers/special_customer.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// Lowest level allowed to use the ATM: level 2 gets the notice, level 3 goes through.
constexpr int kAtmLevel = 3;
// Onboarding step completed by using the ATM.
constexpr int kAtmStep = 15;
constexpr float kAtmRefusalSeconds = 2.0f;
// Values of CurruntTask_Number that OpenStocks compares with.
constexpr int kStockLaptopTask = 2;
constexpr int kStockTermsTask = 3;

}  // namespace

// Offers the panel only while gm->TicketM is unset, the same flag that keeps storestatusCall from
// doing anything.
void Interactable::Ticket_Machine() {
    GameManager* gm = Manager();
    if (gm && !gm->TicketM) Show(gm->Ticket_Panel, true);
}

// Below the level nothing but the notice happens. Past it the guidance to the machine is cleared,
// carried cash is handed to DropCashInAtm and the task text changes, whether or not onboarding is
// at this step.
void Interactable::AtmMachine() {
    if (Level() < kAtmLevel) {
        Notice("Unlock At Level " + std::to_string(kAtmLevel), kAtmRefusalSeconds);
        return;
    }
    GameManager* gm = Manager();
    if (gm) {
        Show(gm->notices.Unlock_Text_Bg, false);
        if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text = "Deal With Customers";
        SetTag(gm->Atm_Machine, "Untagged");
        GameManager::SetIndicator(gm->Atm_Machine, false);
    }
    // Independent of the GameManager, so the cash is dropped even when the guidance above had
    // nothing to clear.
    if (auto* holder = scene().FindObjectOfType<PlayerObjectHolderManager>(true))
        holder->DropCashInAtm();
    SetTaskText("Deal With Customers");
    // Using the ATM at any other step leaves the onboarding where it is.
    if (OnboardingStep() == kAtmStep) Tracker()->NextOnboarding();
}

// The flag is stored before the event goes out, so a subscriber that reads trashOnboard finds 1
// already.
void Interactable::trashDestroy() {
    if (SaveStore* store = services().store) store->StoreInt("trashOnboard", 1);
    scene().events().Publish(TrashBinUsed{});
    GameManager::SetIndicator(&gameObject(), false);
}

// The flag and the throw button are set together; with no GameManager neither changes.
void Interactable::hold() {
    if (GameManager* gm = Manager()) {
        gm->Clean = true;
        Show(gm->throwBTN, true);
    }
}

void Interactable::openLaptop() {
    const auto* terminal = FirstPart<PcManager>(scene());
    Show(terminal ? terminal->Tablet : nullptr, true);
    GameManager::SetIndicator(terminal ? terminal->Laptop : nullptr, false);
}

void Interactable::addShirts() {
    // The action button shows again here and the end of Interact() hides it: nothing lasts.
    ShowActionButton(true);
}

// OpenStockUi is called in every case, with or without the onboarding. While the onboarding
// exists, one of two other screens is requested before it.
void Interactable::OpenStocks() {
    const bool onboarding = FindPart(scene(), "StockOnBoarding") != nullptr;
    if (onboarding) {
        // A number that cannot be read comes back as -1, which matches neither task.
        if (ReadPartInt(scene(), "StockOnBoarding", "CurruntTask_Number", -1) == kStockLaptopTask)
            CallPart(scene(), "StockOnBoarding", "UpdateTask");
        // Read again because UpdateTask may have moved it. If task 2 has just become 3, the terms
        // are opened; any other number goes to OpenStock.
        const int taskNumber = ReadPartInt(scene(), "StockOnBoarding", "CurruntTask_Number", -1);
        CallPart(scene(), "StockManager",
                 taskNumber == kStockTermsTask ? "OpenTerms_Conditions" : "OpenStock");
    }
    CallPart(scene(), "StockManager", "OpenStockUi");
}

// Fills the rows of the machines and side businesses. The last argument hides the action button
// after the task ran; with false the button is left to the handler, as the trash bin and the car
// customer show by hiding it themselves.
void Interactable::RegisterMachineTasks() {
    InteractionTasks& tasks = InteractionTasks::Get();
    constexpr bool kHides = true;
    // The trash, the special customer and the car sale belong to parts still
    // to come; until they register their own rows these reach them by name.
    tasks.Register(
        task::trashPick,
        [](Interactable& i) {
            if (auto* loose = i.scene().Instance<CashGenerator>()) loose->PickNearestCash();
        },
        kHides);
    tasks.Register(
        task::trashbin,
        [](Interactable& i) {
            if (GameManager* gm = i.Manager()) gm->droptrashSound();
            i.ShowActionButton(false);
            i.trashDestroy();
        },
        false);
    // The empty handler still matters, since its row is what hides the button.
    tasks.Register(
        task::customer, [](Interactable&) {}, kHides);
    tasks.Register(
        task::storePurchase, [](Interactable&) {}, kHides);
    tasks.Register(
        task::box, [](Interactable& i) { i.hold(); }, kHides);
    tasks.Register(
        task::laptop, [](Interactable& i) { i.openLaptop(); }, kHides);
    tasks.Register(
        task::storestatus, [](Interactable& i) { i.storestatusCall(); }, kHides);
    tasks.Register(
        task::shirtsRack1, [](Interactable& i) { i.addShirts(); }, kHides);
    tasks.Register(
        task::TicketMachine, [](Interactable& i) { i.Ticket_Machine(); }, kHides);
    tasks.Register(
        task::AtmMachine, [](Interactable& i) { i.AtmMachine(); }, false);
    tasks.Register(
        task::PicknDrop, [](Interactable& i) { i.log().Info("CashpickAnddrop"); }, false);
    tasks.Register(
        task::SpecialCustomer,
        [](Interactable& i) {
            // The visitor is looked up on the same object as the interaction point.
            if (auto* visitor = i.GetComponent<SpecialCustomer>()) visitor->OnPlayerInteract();
        },
        false);
    tasks.Register(
        task::CarShowroom,
        [](Interactable& i) {
            if (auto* animator = i.GetComponent<Animator>()) animator->Play("Carshowroom");
        },
        false);
    tasks.Register(
        task::CarCustomer,
        [](Interactable& i) {
            // The panel is shown before the policy is requested for it.
            i.ShowActionButton(false);
            Show(ReadPartObject(i.scene(), "CF_UIManager", "CarSale_UI_Panle"), true);
            Component* buyer = PartOn(&i.gameObject(), "CarCustomer");
            // The car is read from the buyer by field name. Without a buyer or that field the
            // value stays empty, and the call is made with it all the same.
            const FieldInfo* f = buyer ? buyer->Type().FindField("Target") : nullptr;
            const Value car = f ? f->get(*buyer) : Value();
            CallPart(i.scene(), "CF_UIManager", "ShowCar_FinancePolicy", {car});
        },
        false);
    tasks.Register(
        task::StockLaptop, [](Interactable& i) { i.OpenStocks(); }, false);
}

}  // namespace vk
