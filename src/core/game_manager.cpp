/*
 * Brings the scene in line with the saved game when play starts, then watches for the player's
 * first wide camera turn. Start runs RestoreStart, which reads the saved flags one after another
 * and passes desks and watch counts to helpers, and then launches AfterStart, which opens the
 * doors after a short wait. The save store is the link between these steps: RestoreStart writes
 * BankOpen for AfterStart to read, and FirstSwipeCheck writes FirstTime for the next start to
 * read. Doors, fades and interaction points are driven through events, so their owners are not
 * named here.
 */
#include "core/game_manager.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include <algorithm>

#include "core/bank_drawer.h"
#include "core/game_events.h"
#include "core/game_manager_parts.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/look.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// A first swipe has turned the camera this far round (y of its world rotation).
// A look-around of about 92 degrees either way from straight ahead (a rotation whose y is
// 0.72 turned that far); read from the view's heading, which no quaternion sign can flip.
constexpr float kSwipeTurnDegrees = 92.11f;
// Seconds between the first wide turn and the call to Swipeoff.
constexpr float kSwipeoffDelay = 1.1f;
// Seconds AfterStart waits before it asks for the doors to open.
constexpr float kAfterStartDelay = 0.3f;
// Added once per saved game to both the score and the vault, so the two rise by the same amount.
constexpr int kStartAmount = 100;

// One desk's saved flag with the members it restores. Pointers to members let the table be a
// compile-time constant that names fields without needing a GameManager; RestoreDesks applies them
// to this.
struct DeskRestore {
    const char* key;
    GameObject* GameManager::*tray;
    std::vector<GameObject*> GameManager::*things;
};

// A desk is restored by having a row here, so a further desk needs a row and no new code. The
// deposit desk has none: no saved flag governs it in RestoreDesks.
constexpr DeskRestore kDeskRestores[] = {
    {"Unlock_W", &GameManager::WithdrawTray, &GameManager::WithdrawThings},
    {"Unlock_L", &GameManager::LoanTray, &GameManager::LoanThings},
    {"Unlock_LR", &GameManager::LoanRecTray, &GameManager::LoanRecThings},
    {"Unlock_B", &GameManager::BillsTray, &GameManager::BillsThings},
};

}  // namespace

// With LastWins, a manager that awakes later takes the instance slot from an earlier one instead
// of being turned away.
void GameManager::Awake() {
    scene().RegisterInstance<GameManager>(this, InstancePolicy::LastWins);
}

void GameManager::Start() {
    // Normal speed is set before anything timed begins; a scale left on the clock at another value
    // would otherwise stretch or freeze scaled time.
    SetTimeScale(1.0f);
    // The desktop client keeps the screen awake by itself; there is no service to ask.
    RestoreStart();
    // Must follow RestoreStart, which stores the BankOpen flag that this coroutine tests.
    StartCoroutine(AfterStart(), "AfterStart");
}

// Applies the saved flags in order. Without a store it returns before the fade, the player
// placement and the desks, not just the reads. The checks for 0 treat a key that was never written
// as "not done yet".
void GameManager::RestoreStart() {
    SaveStore* store = services().store;
    if (!store) {
        log().Error("GameManager: no saved-state store; play starts from the scene as set up");
        return;
    }

    // The grant needs both receivers before either is paid. Paying one alone and retrying at the
    // next start would pay that one twice. StartAmount is stored last, after both payments of 100,
    // and a value other than 0 skips the whole block from then on.
    if (store->LoadInt("StartAmount") == 0) {
        auto* score = scene().Instance<ScoreManager>();
        BankDrawer* vault = FindVaultDrawer(scene());
        if (score && vault) {
            score->AddPoints(static_cast<float>(kStartAmount));
            vault->DrawerDeposit(kStartAmount);
            store->StoreInt("StartAmount", 1);
        } else {
            // Not marked as given, so the next start with a complete bank still pays it.
            log().Warning(
                "GameManager: the first-start grant waits for the currencies and the vault");
        }
    }

    // A ticket already bought puts the machine in its finished state: its markers go off, its
    // interaction points are switched off by event, it leaves the interactable layer, and the
    // unlocked object replaces the locked one. TicketM is set as well, so the running game agrees
    // with the save.
    if (store->LoadInt("Ticket") == 1) {
        TicketM = true;
        SetIndicator(SignBoard, false);
        SetIndicator(TokenMachine, false);
        scene().events().Publish(InteractionPointsOff{TokenMachine});
        SetInteractable(TokenMachine, false);
        Show(TokenMachine_Unlock, true);
        Show(TokenMachine_lock, false);
    }

    scene().events().Publish(FadeWanted{1});  // fade out, uncovering the bank

    // Both objects are needed, and the warning covers either one missing. The camera is hidden
    // while position and rotation change, so it is not showing a half-placed player.
    if (player && spawnPos) {
        Show(PlayerCam, false);
        player->transform().SetPosition(spawnPos->transform().position());
        player->transform().SetRotation(spawnPos->transform().rotation());
        Show(PlayerCam, true);
    } else {
        log().Warning("GameManager: no player or spawn point to place");
    }

    // FirstTime stays 0 until FirstSwipeCheck sees a wide turn. A player who quits before turning
    // that far gets the tutorial again, with the joystick hidden, at the next start.
    if (store->LoadInt("FirstTime") == 0) {
        Show(StartTutorial, true);
        Show(Joystick, false);
    } else {
        Show(Joystick, true);
    }

    // Independent of FirstTime: this hint comes back at each start for as long as its own flag is
    // stored as 0.
    if (store->LoadInt("actionBTNonboard") == 0) Show(actionbtnOnboard, true);

    // The saved flag and the member run in opposite senses here: a stored Clean of 1 leaves the
    // member Clean false.
    if (store->LoadInt("Clean") == 1) {
        Show(Cleaning, false);
        Clean = false;
    }

    RestoreDesks();
    RestoreWatchCounts();
    // Written at the end of the restore and read by AfterStart. The early return for a missing
    // store skips it, and AfterStart checks for the store again for that case.
    store->StoreInt("BankOpen", 1);
}

// Call only once the store is known to exist, as RestoreStart does; the pointer is used here
// without a check.
void GameManager::RestoreDesks() {
    for (const DeskRestore& row : kDeskRestores) {
        // Only a stored value of exactly 1 counts as opened. With Unlock_L at 1, LoanTray becomes
        // interactable and LoanThings[1] is shown; at 0 both keep the state the scene gave them.
        if (services().store->LoadInt(row.key) != 1) continue;
        SetInteractable(this->*row.tray, true);
        const std::vector<GameObject*>& things = this->*row.things;
        // The object to show is the second entry, so a list of one is as unusable as an empty one.
        // The tray has already been made interactable by then, and the remaining desks are still
        // processed after the warning.
        if (things.size() > 1) {
            Show(things[1], true);
        } else {
            log().Warning(std::string("GameManager: no second object to show for ") + row.key);
        }
    }
}

// The members are loaded first and the labels written from them, so the number shown matches the
// one the game uses. Either label may be missing without affecting the counts.
void GameManager::RestoreWatchCounts() {
    // A count outside 0..2 is no progress we ever wrote; keep it in range.
    WatchCount1500_ = LoadSavedInt(*this, "WatchCount1500", 0);
    WatchCount2500_ = LoadSavedInt(*this, "WatchCount2500", 0);
    if (panels.text1500) panels.text1500->text = std::to_string(WatchCount1500_);
    if (panels.text2500) panels.text2500->text = std::to_string(WatchCount2500_);
}

// The wait suspends only this coroutine, so Start returns at once and the scene keeps running. The
// flag is read after the wait, so a change to BankOpen in the meantime is respected.
Routine GameManager::AfterStart() {
    co_await WaitForSeconds(kAfterStartDelay);
    if (services().store && services().store->LoadInt("BankOpen") == 1) {
        // The front doors' own point (not merely the first point found) runs its door task,
        // which also moves the onboarding past step 0.
        scene().events().Publish(FrontDoorsOpenWanted{});
        OpenDoor();
    }
}

// Once swipeSeen_ is set, the check returns on its first test and costs next to nothing.
void GameManager::LateUpdate() {
    FirstSwipeCheck();
}

// Detects the first wide turn and acts on it at most once per manager. A missing camera or store
// only postpones the check, since swipeSeen_ is left unset.
void GameManager::FirstSwipeCheck() {
    if (swipeSeen_ || !PlayerCam || !services().store) return;
    const Vec3 ahead = PlayerCam->transform().forward();
    // The heading is 0 when the view points along +z and runs from -180 to 180 degrees, so the
    // absolute value treats left and right turns alike. A forward of (1, 0, 0) gives 90, which is
    // not enough; (1, 0, -0.1) gives about 95.7, which passes.
    const float heading = glm::degrees(std::atan2(ahead.x, ahead.z));
    if (std::abs(heading) <= kSwipeTurnDegrees) return;
    // The store is consulted only after the turn is wide enough, not on each frame. A save that is
    // already past its first time sets swipeSeen_ and stops checking, with no call to Swipeoff.
    if (services().store->LoadInt("FirstTime") != 0) {
        swipeSeen_ = true;
        return;
    }
    // Set before the delayed call is scheduled, so the following frames, with the camera still
    // turned, do not schedule it again.
    swipeSeen_ = true;
    Invoke("Swipeoff", kSwipeoffDelay);
    // Stored now rather than when Swipeoff runs, so leaving the game during the 1.1 second delay
    // still counts the first swipe as done.
    services().store->StoreInt("FirstTime", 1);
}

// Without a clock service the request is dropped silently.
void GameManager::SetTimeScale(float scale) {
    if (services().clock) services().clock->SetTimeScale(scale);
}

// Interactability is expressed through the object's layer. Switching it off writes the default
// layer, so any other layer the object had is lost, and children are not touched. Null is
// accepted, which lets callers pass scene fields that were never filled.
void GameManager::SetInteractable(GameObject* object, bool on) {
    if (object) object->layer = on ? kInteractableLayer : kDefaultLayer;
}

// Disables just the Indicator component; the object itself stays as it is. A null object or one
// without an Indicator is ignored.
void GameManager::SetIndicator(GameObject* object, bool on) {
    if (!object) return;
    if (auto* indicator = object->GetComponent<Indicator>()) indicator->SetEnabled(on);
}

// Lists the fields and operations that can be reached by name. A new member stays invisible to
// that lookup until it is added here, and changing a string breaks whatever refers to the old one.
void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    using G = GameManager;
    // Members kept in the grouped structs use the form with two member pointers, outer then inner:
    // "shop" reaches panels.shop and "click" reaches sounds.click. The names stay flat, so they
    // must be unique across GameManager and its groups. The watch counts are read-only because
    // they are loaded from the save and exposed through accessors.
    t.field("InSitState", &G::InSitState)
        .field("Deposit", &G::Deposit)
        .field("Loan", &G::Loan)
        .field("LoanRec", &G::LoanRec)
        .field("Withdraw", &G::Withdraw)
        .field("Bill", &G::Bill)
        .field("Reception", &G::Reception)
        .field("TicketM", &G::TicketM)
        .field("Check", &G::Check)
        .field("Clean", &G::Clean)
        .field("videoCounter", &G::videoCounter)
        .readonly("WatchCount1500", [](const G& g) { return g.WatchCount1500(); })
        .readonly("WatchCount2500", [](const G& g) { return g.WatchCount2500(); })
        .field("onetimepopup", &G::onetimepopup)
        .field("onetimepopup_addcash", &G::onetimepopup_addcash)
        .field("CurrentTaskText", &G::notices, &GameNotices::CurrentTaskText)
        .field("Unlock_Text", &G::notices, &GameNotices::Unlock_Text)
        .field("Unlock_Text_Bg", &G::notices, &GameNotices::Unlock_Text_Bg)
        .field("player", &G::player)
        .field("spawnPos", &G::spawnPos)
        .field("PlayerCam", &G::PlayerCam)
        .field("Joystick", &G::Joystick)
        .field("TouchControls", &G::TouchControls)
        .field("DOT", &G::DOT)
        .field("Leave", &G::Leave)
        .field("StartTutorial", &G::StartTutorial)
        .field("actionbtnOnboard", &G::actionbtnOnboard)
        .field("DoorScanner", &G::DoorScanner)
        .field("DepositPick", &G::DepositPick)
        .field("DepositDrop", &G::DepositDrop)
        .field("throwBTN", &G::throwBTN)
        .field("Cleaning_Btn", &G::Cleaning_Btn)
        .field("TokenMachine", &G::TokenMachine)
        .field("TokenMachine_lock", &G::TokenMachine_lock)
        .field("TokenMachine_Unlock", &G::TokenMachine_Unlock)
        .field("Ticket_Panel", &G::Ticket_Panel)
        .field("SignBoard", &G::SignBoard)
        .field("Scanner", &G::Scanner)
        .field("DepositDesk", &G::DepositDesk)
        .field("WithdrawDesk", &G::WithdrawDesk)
        .field("LoanDesk", &G::LoanDesk)
        .field("RecoveryDesk", &G::RecoveryDesk)
        .field("BillsDesk", &G::BillsDesk)
        .field("ReceptionTable", &G::ReceptionTable)
        .field("ReceptionTargetCUbe", &G::ReceptionTargetCUbe)
        .field("DepositTray", &G::DepositTray)
        .field("WithdrawTray", &G::WithdrawTray)
        .field("LoanTray", &G::LoanTray)
        .field("LoanRecTray", &G::LoanRecTray)
        .field("BillsTray", &G::BillsTray)
        .field("DepositThings", &G::DepositThings)
        .field("WithdrawThings", &G::WithdrawThings)
        .field("LoanThings", &G::LoanThings)
        .field("LoanRecThings", &G::LoanRecThings)
        .field("BillsThings", &G::BillsThings)
        .field("VaultThings", &G::VaultThings)
        .field("Atm_Machine", &G::Atm_Machine)
        .field("PickBtnOB", &G::PickBtnOB)
        .field("GroundArrows", &G::GroundArrows)
        .field("Cleaning", &G::Cleaning)
        .field("pausePopup", &G::panels, &GamePanels::pausePopup)
        .field("shop", &G::panels, &GamePanels::shop)
        .field("Congratulation", &G::panels, &GamePanels::Congratulation)
        .field("Congratulationtext", &G::panels, &GamePanels::Congratulationtext)
        .field("VideoNotAvailible", &G::panels, &GamePanels::VideoNotAvailible)
        .field("NotEnogh_Diamonds", &G::panels, &GamePanels::NotEnogh_Diamonds)
        .field("Level1_Panel", &G::panels, &GamePanels::Level1_Panel)
        .field("Level2_Panel", &G::panels, &GamePanels::Level2_Panel)
        .field("Level3_Panel", &G::panels, &GamePanels::Level3_Panel)
        .field("Level4_Panel", &G::panels, &GamePanels::Level4_Panel)
        .field("Level5_Panel", &G::panels, &GamePanels::Level5_Panel)
        .field("Level6_Panel", &G::panels, &GamePanels::Level6_Panel)
        .field("Level7_Panel", &G::panels, &GamePanels::Level7_Panel)
        .field("Level8_Panel", &G::panels, &GamePanels::Level8_Panel)
        .field("Level9_Panel", &G::panels, &GamePanels::Level9_Panel)
        .field("Level10_Panel", &G::panels, &GamePanels::Level10_Panel)
        .field("HirePanel_Panel", &G::panels, &GamePanels::HirePanel_Panel)
        .field("HirePanel", &G::panels, &GamePanels::HirePanel)
        .field("Investment_counter_amount", &G::panels, &GamePanels::Investment_counter_amount)
        .field("DayEndPanel", &G::panels, &GamePanels::DayEndPanel)
        .field("DayEndCover", &G::panels, &GamePanels::DayEndCover)
        .field("TimersCover", &G::panels, &GamePanels::TimersCover)
        .field("AdBreakPopup", &G::panels, &GamePanels::AdBreakPopup)
        .field("confettiParticle", &G::panels, &GamePanels::confettiParticle)
        .field("b_instant_dayend", &G::panels, &GamePanels::b_instant_dayend)
        .field("Layoutbtns", &G::panels, &GamePanels::Layoutbtns)
        .field("text1500", &G::panels, &GamePanels::text1500)
        .field("text2500", &G::panels, &GamePanels::text2500)
        .field("videoCountertxt", &G::panels, &GamePanels::videoCountertxt)
        .field("b_NextCustomer_Deposit", &G::b_NextCustomer_Deposit)
        .field("b_NextCustomer_Withdraw", &G::b_NextCustomer_Withdraw)
        .field("b_NextCustomer_Loan", &G::b_NextCustomer_Loan)
        .field("b_NextCustomer_Loan_rec", &G::b_NextCustomer_Loan_rec)
        .field("b_NextCustomer_Bills", &G::b_NextCustomer_Bills)
        .field("b_NextCustomer_Installment", &G::b_NextCustomer_Installment)
        .field("b_NextCustomer_Investment", &G::b_NextCustomer_Investment)
        .field("b_Unlimit_Deposit", &G::b_Unlimit_Deposit)
        .field("b_MoneyFill_Withdraw", &G::b_MoneyFill_Withdraw)
        .field("b_MoneyFill_Loan", &G::b_MoneyFill_Loan)
        .field("b_Unlimit_LoanRecover", &G::b_Unlimit_LoanRecover)
        .field("b_Unlimit_Bills", &G::b_Unlimit_Bills)
        .field("sound", &G::sounds, &GameSounds::sound)
        .field("allBGaudio", &G::sounds, &GameSounds::allBGaudio)
        .field("click", &G::sounds, &GameSounds::click)
        .field("pickCash", &G::sounds, &GameSounds::pickCash)
        .field("picksplash", &G::sounds, &GameSounds::picksplash)
        .field("levelup", &G::sounds, &GameSounds::levelup)
        .field("thankyou", &G::sounds, &GameSounds::thankyou)
        .field("door", &G::sounds, &GameSounds::door)
        .field("Scanning", &G::sounds, &GameSounds::Scanning)
        .field("dropNozzle", &G::sounds, &GameSounds::dropNozzle)
        .field("pickTrash", &G::sounds, &GameSounds::pickTrash)
        .field("dropTrash", &G::sounds, &GameSounds::dropTrash)
        .field("Atmfull", &G::sounds, &GameSounds::Atmfull)
        .field("Cashfull", &G::sounds, &GameSounds::Cashfull)
        .field("Nocash", &G::sounds, &GameSounds::Nocash)
        .field("RateusAddress", &G::RateusAddress)
        .field("moregamesAddress", &G::moregamesAddress);

    // Operations share the same flat naming. FirstSwipeCheck passes "Swipeoff" to Invoke as a
    // string, so the compiler will not notice if that name and the method drift apart.
    t.op("Pause", &G::Pause)
        .op("Resume", &G::Resume)
        .op("Restart", &G::Restart)
        .op("MainMenue", &G::MainMenue)
        .op("Setting", &G::Setting)
        .op("settingOFF", &G::settingOFF)
        .op("Rateus", &G::Rateus)
        .op("moregames", &G::moregames)
        .op("openShop", &G::openShop)
        .op("closeShop", &G::closeShop)
        .op("Closecongrats", &G::Closecongrats)
        .op("VideoNotAvailibleClose", &G::VideoNotAvailibleClose)
        .op("ShowPausePopup", &G::ShowPausePopup)
        .op("GetCoins", &G::GetCoins)
        .op("GetDiamond", &G::GetDiamond)
        .op("GetCoins2000_2Diamond", &G::GetCoins2000_2Diamond)
        .op("GetCoins2500", &G::GetCoins2500)
        .op("LeaveCounter", &G::LeaveCounter)
        .op("OpenDoor", &G::OpenDoor)
        .op("Unlock_Ticket_M", &G::Unlock_Ticket_M)
        .op("HireFirst", &G::HireFirst)
        .op("UnlockCashWithdraw_OnBoard", &G::UnlockCashWithdraw_OnBoard)
        .op("Unlock_Atm_Onboard", &G::Unlock_Atm_Onboard)
        .op("HideControls", &G::HideControls)
        .op("ShowControls", &G::ShowControls)
        .op("Swipeoff", &G::Swipeoff)
        .op("MoveCamToPick", &G::MoveCamToPick)
        .op("Textupdate", &G::Textupdate)
        .op("Textupdate2", &G::Textupdate2)
        .op("stocknot", &G::stocknot)
        .op("ShowNotice", &G::ShowNotice)
        .op("SetTask", &G::SetTask)
        .op("VideoCounter", &G::VideoCounter)
        .op("Disable_Layoutbutons", &G::Disable_Layoutbutons)
        .op("Enable_Layoutbutons", &G::Enable_Layoutbutons)
        .op("offBGMusicSources", &G::offBGMusicSources)
        .op("onBGMusicSources", &G::onBGMusicSources)
        .op("ClickSound", &G::ClickSound)
        .op("pickSound", &G::pickSound)
        .op("PickCash", &G::PickCash)
        .op("LevelUp", &G::LevelUp)
        .op("thankyouSound", &G::thankyouSound)
        .op("doorSound", &G::doorSound)
        .op("ScanSound", &G::ScanSound)
        .op("dropSound", &G::dropSound)
        .op("picktrashSound", &G::picktrashSound)
        .op("droptrashSound", &G::droptrashSound)
        .op("Atm_notify", &G::Atm_notify)
        .op("Cashfull_notify", &G::Cashfull_notify)
        .op("NoCash_notify", &G::NoCash_notify)
        .op("SoundPlay", &G::SoundPlay);
}

}  // namespace vk
