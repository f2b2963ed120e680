/*
 * Rebuilds what guides the player at a given onboarding step: task line, arrows, indicators, goal
 * tag and the objects made usable. RestoreOnboardingGuidance finds the step's row in kRows, sets
 * its task, runs its restore function and then publishes an event for other parts. The restore
 * functions keep no state of their own. They look up GameManager, storePurchase and
 * LevelBarHandling through the scene and skip the work that needs one that is absent.
 */
#include "core/onboarding_guidance.h"

#include <array>
#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/level_bar_handling.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// The arrows and floor marks live on the arrow holder.
void Arrow(Scene& s, GameObject* TaskArrows::*which, bool shown) {
    // `which` is a pointer to member, so a step can name an arrow without first finding the
    // TaskArrows instance.
    ShowTaskArrow(s, which, shown);
}

GameManager* Gm(Scene& s) {
    return s.Instance<GameManager>();
}
storePurchase* Tracker(Scene& s) {
    return s.Instance<storePurchase>();
}

// The object the guidance points the player at; no game logic reads the tag.
void Goal(GameObject* object) {
    if (object) object->tag = "Target";
}

void Indicate(GameObject* object, bool on) {
    // Switching off removes only the indicator. A "Target" tag set earlier stays on the object, as
    // none of the steps here clears it.
    GameManager::SetIndicator(object, on);
    if (on) Goal(object);
}

GameObject* FirstVaultThing(Scene& s) {
    GameManager* gm = Gm(s);
    // Null when there is no GameManager or its list is empty; the steps pass that straight on to
    // Show and Goal.
    return gm && !gm->VaultThings.empty() ? gm->VaultThings[0] : nullptr;
}

GameObject* Child(GameObject* object, int i) {
    Transform* c = object ? object->transform().GetChild(i) : nullptr;
    return c ? &c->gameObject() : nullptr;
}

// Stands in for steps with nothing to put up, so every row has a function and the caller needs no
// null check.
void Nothing(Scene&) {}

void Step0(Scene& s) {
    if (storePurchase* t = Tracker(s)) Indicate(Child(t->StoreDoor2, 0), true);
}

void Step2(Scene& s) {
    GameManager* gm = Gm(s);
    Arrow(s, &TaskArrows::TokenM_Arrow, true);
    if (!gm) return;
    Indicate(gm->TokenMachine, true);
    // The machine is for sale again: nothing else stands in the way of buying it.
    gm->Check = false;
    gm->TicketM = false;
}

void Step3(Scene& s) {
    Arrow(s, &TaskArrows::SignBoard_Arrow, true);
    if (GameManager* gm = Gm(s)) Indicate(gm->SignBoard, true);
}

void Step4(Scene& s) {
    Arrow(s, &TaskArrows::Scanner_Arrow, true);
    if (GameManager* gm = Gm(s)) Indicate(gm->Scanner, true);
}

void DepositDeskGuided(Scene& s) {
    Arrow(s, &TaskArrows::DepositPc_Arrow, true);
    if (GameManager* gm = Gm(s)) Indicate(gm->DepositDesk, true);
}

// Takes down the arrow and indicator that DepositDeskGuided shows for steps 5 and 6, so the cash
// tray is what remains marked. The tray must also be made interactable here, or the player could
// be sent to something not yet enabled.
void Step7(Scene& s) {
    Arrow(s, &TaskArrows::D_Cash_Arrow, true);
    Arrow(s, &TaskArrows::D_Cash_Target, true);
    Arrow(s, &TaskArrows::DepositPc_Arrow, false);
    if (GameManager* gm = Gm(s)) {
        GameManager::SetIndicator(gm->DepositDesk, false);
        GameManager::SetInteractable(gm->DepositTray, true);
        Goal(gm->DepositTray);
    }
}

// Clears the two D_Cash marks that Step7 shows, then guides to the vault. Child 1 of VaultDoor1 is
// shown, while the tag goes on the door itself.
void Step8(Scene& s) {
    Arrow(s, &TaskArrows::D_Cash_Arrow, false);
    Arrow(s, &TaskArrows::D_Cash_Target, false);
    Arrow(s, &TaskArrows::TapOnPick, false);
    Show(FirstVaultThing(s), true);
    if (GameManager* gm = Gm(s)) {
        Show(gm->PickBtnOB, false);
        gm->Textupdate();
    }
    if (storePurchase* t = Tracker(s)) {
        Show(Child(t->VaultDoor1, 1), true);
        Goal(t->VaultDoor1);
    }
}

// The row for this step has an empty task because the text depends on the level. At level 1 the
// line becomes "Complete Level 1"; at other levels it is left alone. The desk guidance is put up
// either way.
void Step9(Scene& s) {
    auto* level = s.Instance<LevelBarHandling>();
    GameManager* gm = Gm(s);
    // Past level 1 the task line is the level bar's own.
    if (gm && level && level->currentLevel == 1)
        gm->SetTask("Complete Level " + std::to_string(level->currentLevel));
    Arrow(s, &TaskArrows::DepositPc_Arrow, true);
    if (gm) {
        GameManager::SetInteractable(gm->DepositDesk, true);
        Indicate(gm->DepositDesk, true);
    }
}

void Step10(Scene& s) {
    Arrow(s, &TaskArrows::WithdrawPc_Arrow, true);
    if (GameManager* gm = Gm(s)) Indicate(gm->WithdrawDesk, true);
}

// Reverses the arrow and indicator of Step10 and moves the goal from the withdraw desk to the
// first vault object.
void Step11(Scene& s) {
    Show(FirstVaultThing(s), true);
    Goal(FirstVaultThing(s));
    Arrow(s, &TaskArrows::WithdrawPc_Arrow, false);
    if (GameManager* gm = Gm(s)) GameManager::SetIndicator(gm->WithdrawDesk, false);
    if (storePurchase* t = Tracker(s)) Show(t->SHop_onboarding, true);
}

void Step12(Scene& s) {
    Arrow(s, &TaskArrows::WithdrawCube_Onboard, true);
    if (GameManager* gm = Gm(s)) {
        GameManager::SetInteractable(gm->WithdrawTray, true);
        Indicate(gm->WithdrawTray, true);
    }
}

// Runs after the row's "Complete Level 2" has been set, so the text written here comes last.
void Step13(Scene& s) {
    GameManager* gm = Gm(s);
    if (!gm) return;
    Show(gm->notices.Unlock_Text_Bg, false);
    if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text = "Deal The Customer";
}

void Step14(Scene& s) {
    if (GameManager* gm = Gm(s)) GameManager::SetInteractable(gm->Atm_Machine, true);
    Show(FirstVaultThing(s), true);
    Goal(FirstVaultThing(s));
}

// The tray becomes usable along with the ATM guidance, but only the ATM gets the indicator and the
// goal tag.
void Step15(Scene& s) {
    GameManager* gm = Gm(s);
    if (!gm) return;
    GameManager::SetInteractable(gm->WithdrawTray, true);
    Indicate(gm->Atm_Machine, true);
    gm->ShowNotice("Fill Cash In Atm", 0.0f);
}

void Step17(Scene& s) {
    Arrow(s, &TaskArrows::ReceptionPc_Arrow, true);
    if (GameManager* gm = Gm(s)) Indicate(gm->ReceptionTable, true);
}

void Step19(Scene& s) {
    if (storePurchase* t = Tracker(s)) {
        Indicate(t->CashPickTable, true);
        Show(t->CashPickTableArrow, true);
    }
}

void Step20(Scene& s) {
    Show(FirstVaultThing(s), true);
    Goal(FirstVaultThing(s));
}

// Rows are tried from top to bottom and the first that applies wins. An empty task leaves the task
// line to the restore function or to other parts. The last row serves every step above
// kLastGuidedStep. Adding a row also means raising the array size.
constexpr std::array<OnboardingGuidanceRow, 22> kRows{{
    {0, "Go To The Bank", Step0},
    {1, "Clean The Bank", Nothing},
    {2, "Unlock Ticket Machine", Step2},
    {3, "Open The Bank", Step3},
    {4, "Go To Employee Area", Step4},
    {5, "Go To Deposit Desk", DepositDeskGuided},
    {6, "Deal With Customers", DepositDeskGuided},
    {7, "Pick Up Cash", Step7},
    {8, "Drop Cash At Vault", Step8},
    {9, "", Step9},
    {10, "Unlock WithDraw Desk", Step10},
    {11, "Pick 6 Bundles From Vault", Step11},
    {12, "Drop Cash On Withdraw Desk", Step12},
    {13, "Complete Level 2", Step13},
    {14, "Pick Cash Bundles From Vault", Step14},
    {15, "Fill Cash In Atm", Step15},
    {16, "Deal With Customers", Nothing},
    {17, "Hire Cashier For Deposit", Step17},
    // The gold bar station sets up its own first purchase, task line included.
    {18, "", Nothing},
    {19, "Pick Cash And Drop TO Vault", Step19},
    {20, "Drop Cash To vault", Step20},
    {21, "Deal With Customers", Nothing},
}};

// Steps above this share one row. A row for step 22 placed after row 21 would never be reached
// unless this limit is raised, because row 21 already matches 22.
constexpr int kLastGuidedStep = 20;

}  // namespace

std::span<const OnboardingGuidanceRow> OnboardingGuidanceRows() {
    // The span points at a constant with static lifetime, so callers may keep it.
    return kRows;
}

// Returns the step of the row used, not the step asked for. Step 25 equals none of 0 to 20, then
// matches row 21 because both exceed 20, so 21 is returned and published. The rows cover every
// step from 0 up, so -1 comes back only for a negative step, with nothing changed.
int RestoreOnboardingGuidance(Scene& scene, int step) {
    for (const OnboardingGuidanceRow& row : kRows) {
        const bool applies = row.step > kLastGuidedStep ? step > kLastGuidedStep : step == row.step;
        if (!applies) continue;
        // The task is set before the restore function runs, so that function can still replace it.
        if (row.task[0] != '\0') {
            if (GameManager* gm = Gm(scene)) gm->SetTask(row.task);
        }
        row.restore(scene);
        // The carried cash, the ATM and the gold bar station restore their own share.
        scene.events().Publish(OnboardingGuidanceRestored{row.step});
        return row.step;
    }
    return -1;
}

}  // namespace vk
