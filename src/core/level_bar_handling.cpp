/*
 * Turns points into levels and levels into unlocks. AddPoints fills the bar, saves, and calls
 * CompleteLevel once the requirement is met; that raises the level, saves again, shows the
 * level-up panel and publishes LevelReached. The unlocks wait for WaitforLevelUp_Panle, which runs
 * ApplyLevelRow from level 2 up to the current one, with saved keys keeping finished rows from
 * running again. Separately, an onboarding advance triggers a delayed check that moves on a step
 * whose event has already happened.
 */
#include "core/level_bar_handling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/bank_info.h"
#include "core/coin_animator.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/onboarding_guidance.h"
#include "core/saved_numbers.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/base/analytics.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr const char* kLevelKey = "CurrentLevel";
constexpr const char* kPointsKey = "CurrentPoints";
constexpr int kGoldBarFromLevel = 5;
constexpr int kStocksLevel = 12;

// A missing store counts as not flagged, so the rows then run as they would on a new save.
bool Flagged(const SaveStore* store, const char* key) {
    return store && store->LoadInt(key, 0) != 0;
}

// The onboarding steps that wait for something that happens once, with the key that says it
// has: a level's first arrival (the key its unlock row sets), or the withdrawal desk bought.
struct LevelStep {
    int step;
    const char* happened;
};
// Steps 9, 13 and 16 and their keys also appear in ApplyLevelRow, in the rows of levels 2, 3 and
// 4. A change to one of them has to be made in both places.
constexpr LevelStep kLevelSteps[] = {
    {9, "UnlockWithdrawDesk"}, {10, "Unlock_W"}, {13, "UnlocAtm"}, {16, "Hire_Deposit"}};
constexpr float kCatchUpDelay = 0.1f;

}  // namespace

void LevelBarHandling::Awake() {
    scene().RegisterInstance<LevelBarHandling>(this, InstancePolicy::FirstStays);
    scene().events().Subscribe<OnboardingStepAdvanced>(this, [this](const OnboardingStepAdvanced&) {
        // A second bar in the scene subscribes as well. Only the registered one may react, or one
        // advance would be checked twice.
        if (scene().Instance<LevelBarHandling>() != this) return;
        // After the advancing code has set up its own guidance.
        Invoke([this] { CatchUpOnboarding(); }, kCatchUpDelay, "CatchUpOnboarding");
    });
}

void LevelBarHandling::CatchUpOnboarding() {
    auto* tracker = scene().Instance<storePurchase>();
    const SaveStore* store = services().store;
    if (!tracker) return;
    // A step that waits for a level whose unlocks already ran would wait for ever: the level
    // came first (a fast player, or a level reached while the step before was pending).
    for (const LevelStep& row : kLevelSteps) {
        if (tracker->OnBoardingNumber != row.step || !Flagged(store, row.happened)) continue;
        tracker->NextOnboarding();
        // The number is read again after the advance, so the guidance shown belongs to the new
        // step.
        RestoreOnboardingGuidance(scene(), tracker->OnBoardingNumber);
        // At most one step is passed per run, even if the new step's key is set too; a further one
        // waits for the next OnboardingStepAdvanced event.
        return;
    }
}

void LevelBarHandling::Start() {
    LoadProgress();
    UpdateBar();
    checklock();
}

// Index 0 is not a level, and an entry of 0 or less counts as absent. With {0, 100, 250}, levels 1
// and 2 have entries while 0 and 3 do not.
bool LevelBarHandling::HasEntry(int level) const {
    return level >= 1 && level < static_cast<int>(pointsRequiredPerLevel.size()) &&
           pointsRequiredPerLevel[static_cast<std::size_t>(level)] > 0;
}

int LevelBarHandling::PointsRequired(int level) const {
    return HasEntry(level) ? pointsRequiredPerLevel[static_cast<std::size_t>(level)] : 0;
}

// Counts up from level 1 and stops at the first gap: {0, 100, 250, 0, 400} gives 2, although index
// 4 holds a value. An empty table gives 0.
int LevelBarHandling::LastLevel() const {
    int last = 0;
    while (HasEntry(last + 1)) ++last;
    return last;
}

// The final level has no requirement of its own, so the bar is measured against the last entry:
// with two entries, level 3 uses that of level 2.
int LevelBarHandling::BarLevel() const {
    return HasEntry(currentLevel) ? currentLevel : LastLevel();
}

void LevelBarHandling::LoadProgress() {
    SaveStore* store = services().store;
    if (!store) return;
    if (!store->Get(kLevelKey)) store->StoreInt(kLevelKey, 1);
    const float points = LoadSavedFloat(*this, kPointsKey, 0.0f);
    // A save from a longer table, or a damaged value, must not point past the table: the
    // level after the last entry is the final one.
    const int level = LoadSavedInt(*this, kLevelKey, 1, SavedIntRange{1, LastLevel() + 1});
    currentLevel = level;
    currentPoints = points;
    if (!HasEntry(currentLevel)) {
        // Keeps the bar from passing full on the final level: with a last requirement of 250, a
        // saved 400 becomes 250.
        currentPoints = std::min(currentPoints, static_cast<float>(PointsRequired(LastLevel())));
    }
}

void LevelBarHandling::SaveProgress() {
    SaveStore* store = services().store;
    if (!store) return;
    store->StoreFloat(kPointsKey, currentPoints);
    store->StoreInt(kLevelKey, currentLevel);
    // One flush after both values, so the points on disk belong to the level stored beside them.
    store->Flush();
}

void LevelBarHandling::UpdateBar() {
    if (Level) Level->text = std::to_string(currentLevel);
    if (!barImage) return;
    const int required = PointsRequired(BarLevel());
    // 50 points of 200 fill a quarter. A requirement of 0 occurs only when the table has no
    // levels, and then the bar is empty instead of dividing by zero.
    barImage->SetFillAmount(required > 0 ? currentPoints / static_cast<float>(required) : 0.0f);
}

// The thresholds add up: at level 7 the Withdraw, Loan and LoanRecovery covers are published and
// Bills is not.
void LevelBarHandling::checklock() {
    struct Cover {
        int fromLevel;
        TerminalCover cover;
    };
    static constexpr Cover kCovers[] = {{2, TerminalCover::Withdraw},
                                        {5, TerminalCover::Loan},
                                        {7, TerminalCover::LoanRecovery},
                                        {9, TerminalCover::Bills}};
    for (const Cover& c : kCovers) {
        if (currentLevel >= c.fromLevel) scene().events().Publish(TerminalDeskOpened{c.cover});
    }
}

void LevelBarHandling::AddPoints(float points) {
    // Tested before anything changes, because a NaN once added would stay in currentPoints and be
    // saved. Zero is accepted.
    if (!std::isfinite(points) || points < 0.0f) {
        log().Error("AddPoints failed: invalid level points.");
        return;
    }
    if (HasEntry(currentLevel)) {
        currentPoints += points;
        UpdateBar();
        SaveProgress();
        // One call completes at most one level, and the surplus is not carried over: 80 points
        // plus 50 against a requirement of 100 gives the next level at 0, not 30.
        if (currentPoints >= static_cast<float>(PointsRequired(currentLevel))) CompleteLevel();
    } else {
        // Past the last entry nothing more can be completed: the bar stays full.
        const float cap = static_cast<float>(PointsRequired(LastLevel()));
        currentPoints = std::min(currentPoints + points, cap);
        UpdateBar();
        SaveProgress();
    }

    // Tested after a possible level-up, so the call that reaches level 5 already shows the
    // checkpoint.
    if (currentLevel >= kGoldBarFromLevel) {
        if (auto* tracker = scene().Instance<storePurchase>()) Show(tracker->GoldCheckpoint, true);
    }
    levelpoints_text(points);
}

void LevelBarHandling::CompleteLevel() {
    log().Info("Level " + std::to_string(currentLevel) + " complete!");
    if (AnalyticsSink* analytics = services().analytics) {
        // Sent before the level is raised, so the name carries the finished level: completing
        // level 3 sends LevelCounts3.
        analytics->SendEvent(AnalyticsEvent{"LevelCounts" + std::to_string(currentLevel), {}});
    }
    currentLevel = GrowCounter(scene(), currentLevel, 1, "CurrentLevel");
    CallPart(scene(), "ShowroomManager", "StartOnBoarding");

    if (HasEntry(currentLevel)) {
        currentPoints = 0.0f;
    } else {
        log().Info("All levels completed!");
        currentPoints = static_cast<float>(PointsRequired(LastLevel()));
    }
    // The final level is stored too: otherwise a restart would complete the last level again.
    UpdateBar();
    SaveProgress();

    Show(LevelUp_Panle, true);
    // Goes out after the save and carries the new level, so subscribers find the stored and the
    // current level in agreement.
    scene().events().Publish(LevelReached{currentLevel});
    // Tested for equality, so the call is made on arrival at this level and not again at later
    // ones.
    if (currentLevel == kStocksLevel)
        CallPart(scene(), "ShowroomManager", "StartOnBoarding_Stocks");
}

void LevelBarHandling::levelpoints_text(float amount) {
    if (!pointsEffect || !LevelcanvasRect) {
        log().Warning("LevelBarHandling: the points effect has no template or canvas.");
        return;
    }
    Transform& parent = LevelcanvasRect->transform();
    GameObject& made =
        scene().Instantiate(*pointsEffect, parent.position(), parent.rotation(), &parent);
    made.SetActive(true);
    if (auto* anim = made.GetComponent<CoinAnimator>()) anim->SetBonusText(amount / 100.0f);
}

void LevelBarHandling::WaitforLevelUp_Panle() {
    // Rows of earlier levels whose prize was never taken (the panel closed by a restart, or a
    // second level reached while it was up) run first, so no unlock is lost.
    for (int level = 2; level < currentLevel; ++level) ApplyLevelRow(level, false);
    // Only this call passes true. Row 3 uses that to ask for the cash pick while level 3 is
    // current, and not when it is caught up from a later level.
    ApplyLevelRow(currentLevel, true);
}

void LevelBarHandling::ApplyLevelRow(int level, bool current) {
    SaveStore* store = services().store;
    auto* gm = scene().Instance<GameManager>();
    auto* tracker = scene().Instance<storePurchase>();
    // Read once, before the row can advance the tutorial. If row 3 moves it on from 13, this value
    // is still 13, so the test for 14 fails in that run.
    const int step = tracker ? tracker->OnBoardingNumber : -1;
    auto panel = [gm](GameObject* GamePanels::*which) {
        if (gm) Show(gm->panels.*which, true);
    };
    // Reads the live number, unlike step above, and does nothing when the tutorial stands
    // elsewhere; CatchUpOnboarding covers a step that is reached later.
    auto advanceAt = [&](int at) {
        if (tracker && tracker->OnBoardingNumber == at) tracker->NextOnboarding();
    };
    // Shows a prize panel once per save and returns true only when it did, so a row can tie
    // further effects to the first time. Without a store it returns true on each call.
    auto offer = [&](const char* key, GameObject* GamePanels::*which) {
        if (Flagged(store, key)) return false;
        if (store) store->StoreInt(key, 1);
        panel(which);
        return true;
    };
    auto bank = [this](void (BankInfo::*op)()) {
        if (auto* info = FirstPart<BankInfo>(scene())) (info->*op)();
    };

    switch (level) {
        case 2:
            if (Flagged(store, "UnlockWithdrawDesk")) break;
            bank(&BankInfo::UnlockWithdrawDesk);
            panel(&GamePanels::Level1_Panel);
            // LeaveCounter picks this up, turns the camera to the desk and clears it.
            movetoWithdrawDesk = true;
            advanceAt(9);
            break;
        case 3:
            if (!Flagged(store, "UnlocAtm")) {
                bank(&BankInfo::UnlockAtmDesk);
                panel(&GamePanels::Level2_Panel);
                advanceAt(13);
            }
            // Kept outside the key test, so that the request can still go out on a later run,
            // after the desk itself has been unlocked.
            if (current && step == 14) {
                scene().events().Publish(AtmCashPickWanted{});
            }
            break;
        case 4:
            // Already offered means the reception arrow and indicator are not switched on again.
            if (!offer("Hire_Deposit", &GamePanels::Level3_Panel)) break;
            if (gm) GameManager::SetIndicator(gm->ReceptionTable, true);
            ShowTaskArrow(scene(), &TaskArrows::ReceptionPc_Arrow, true);
            advanceAt(16);
            break;
        case 5:
            if (Flagged(store, "UnlockLoanDesk")) break;
            bank(&BankInfo::UnlockLoanDesk);
            panel(&GamePanels::Level4_Panel);
            break;
        case 6:
            offer("Hire_Withdraw", &GamePanels::Level5_Panel);
            break;
        case 7:
            if (Flagged(store, "UnlockLoanRecDesk")) break;
            bank(&BankInfo::UnlockLoanRecDesk);
            panel(&GamePanels::Level6_Panel);
            break;
        case 8:
            offer("Hire_Loan", &GamePanels::Level7_Panel);
            break;
        case 9:
            if (Flagged(store, "UnlockBillsDesk")) break;
            bank(&BankInfo::UnlockBillsDesk);
            panel(&GamePanels::Level8_Panel);
            break;
        case 10:
            offer("Hire_LoanRec", &GamePanels::Level9_Panel);
            break;
        case 11:
        // Shares its key with level 11, so the panel shows once: at level 12 the catch-up loop has
        // already run row 11 and set the key.
        case 12:
            offer("Hire_Bills", &GamePanels::Level10_Panel);
            break;
        default:
            break;
    }
}

void LevelBarHandling::Reflect(TypeBuilder<LevelBarHandling>& t) {
    using L = LevelBarHandling;
    // The strings are separate from the C++ names, so renaming a member does not change the name
    // it is reached by here. LastLevel is read-only because it is worked out from the table and
    // has no field.
    t.field("currentLevel", &L::currentLevel)
        .field("currentPoints", &L::currentPoints)
        .field("pointsRequiredPerLevel", &L::pointsRequiredPerLevel)
        .field("barImage", &L::barImage)
        .field("Level", &L::Level)
        .field("movetoWithdrawDesk", &L::movetoWithdrawDesk)
        .field("LevelUp_Panle", &L::LevelUp_Panle)
        .field("LevelcanvasRect", &L::LevelcanvasRect)
        .field("LevelBarPos", &L::LevelBarPos)
        .field("LvlspawnInter", &L::LvlspawnInter)
        .field("pointsEffect", &L::pointsEffect)
        .readonly("LastLevel", [](const L& l) { return l.LastLevel(); })
        .op("AddPoints", &L::AddPoints)
        .op("WaitforLevelUp_Panle", &L::WaitforLevelUp_Panle)
        .op("levelpoints_text", &L::levelpoints_text)
        .op("UpdateBar", &L::UpdateBar)
        .op("SaveProgress", &L::SaveProgress)
        .op("LoadProgress", &L::LoadProgress)
        .op("checklock", &L::checklock)
        .op("CompleteLevel", &L::CompleteLevel);
}

}  // namespace vk
