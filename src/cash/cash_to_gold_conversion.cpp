/*
 * Sells gold bars for vault cash or watched videos and pays income on the bars held. CashAmount,
 * the gold's dollar value, is what gets saved; GoldBars, the plates and the bar label are worked
 * out from it by UpdateGoldBundles. A gain runs from a popup button through AddCash or a video
 * callback to GainBar and MoveMoney, then through ApplyMoney, which stores and redraws. Update
 * counts currentTimer down and has GenerateCash lay the income on CashGeneratedTable. Awake loads
 * the gold before Start picks the first countdown. At onboarding step 18 the station also guides
 * the player to itself and then to the table.
 */
#include "cash/cash_to_gold_conversion.h"

#include <algorithm>

#include "cash/cash_deposit_filler.h"
#include "cash/cash_generator.h"
#include "cash/cash_links.h"
#include "cash/countdown_text.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"

namespace vk {

using cash::SetShown;

namespace {

// Below this onboarding number a visitor gets the lock popup; the guidance runs only when the
// number equals it.
constexpr int kStationStep = 18;
constexpr int kFirstPrice = 5000;
constexpr int kSecondPrice = 7500;
constexpr int kLaterPrice = 10000;
// With 0, 1 or 2 bars one video earns the next bar; from 3 bars on it takes two.
constexpr int kOneVideoBars = 3;
constexpr float kFirstRunTimer = 5.0f;
constexpr float kOnboardingDelay = 3.0f;
// Equal to kIncomePerBar, so dividing the income into loose objects leaves no remainder.
constexpr int kLooseObjectValue = 500;
// MoneySavedKey in the header spells the same key out again, so the two must change together.
const std::string kGoldKey = "money";
const std::string kVideoKey = "video";
const std::string kFirstRunKey = "IsFirstRun";

void SetTag(GameObject* o, const char* tag) {
    if (o) o->tag = tag;
}

void SetPressable(Button* b, bool on) {
    if (b) b->interactable = on;
}

// With no target nothing is published, so no listener gets a null target from here.
void TurnCamera(Scene& scene, GameObject* target) {
    if (target) scene.events().Publish(CameraTurnWanted{target});
}

}  // namespace

// A bar adds kBarValue (10000) to the gold whatever it cost, so the price affects only what the
// player pays. A count below zero is priced like none.
int CashToGoldConversion::PriceFor(int bars) {
    if (bars <= 0) return kFirstPrice;
    if (bars == 1) return kSecondPrice;
    return kLaterPrice;
}

// The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when its
// bounds cross. The cap allows 25 bars, so with MaxGoldBars at 20 a full station earns for 20.
int CashToGoldConversion::EarningBars() const {
    return std::clamp(GoldBars, 0, std::max(MaxGoldBars, 0));
}

void CashToGoldConversion::Awake() {
    scene().RegisterInstance<CashToGoldConversion>(this, InstancePolicy::FirstStays);
    int gold = LoadSavedInt(*this, kGoldKey, 0, SavedIntRange{});
    if (gold < 0 || gold > kGoldCap) {
        const int read = std::clamp(gold, 0, kGoldCap);
        log().Warning("CashToGoldConversion: saved gold \"" + kGoldKey + "\" " +
                      std::to_string(gold) + " read as " + std::to_string(read));
        // Only the value in memory is corrected here; ApplyMoney stores a new one at the next
        // change.
        gold = read;
    }
    CashAmount = gold;
    UpdateGoldBundles();
}

void CashToGoldConversion::Start() {
    SaveStore* store = services().store;
    if (store && store->LoadInt(kFirstRunKey, 0) == 0) {
        currentTimer = kFirstRunTimer;
        // Stored and flushed at once, so the short first countdown is given one time per saved
        // game; without a store the full period is used.
        store->StoreInt(kFirstRunKey, 1);
        store->Flush();
    } else {
        currentTimer = generationTimer;
    }
    UpdateGoldBundles();
    num = LoadSavedInt(*this, kVideoKey, 0, SavedIntRange{});
    // Only 0 and 1 can be valid: the second video of a pair sets the count back to 0 instead of
    // reaching 2.
    if (num != 0 && num != 1) {
        log().Warning("CashToGoldConversion: saved \"" + kVideoKey + "\" " + std::to_string(num) +
                      " read as 0");
        num = 0;
    }
    if (videoCount) videoCount->text = std::to_string(num);
}

void CashToGoldConversion::ResumeOnboarding(Scene& scene) {
    auto* tracker = scene.Instance<storePurchase>();
    // Resumes only at exactly this step; a game saved before or after it leaves the station as it
    // is.
    if (!tracker || tracker->OnBoardingNumber != kStationStep || !tracker->GoldCheckpoint) return;
    if (auto* station = tracker->GoldCheckpoint->GetComponent<CashToGoldConversion>()) {
        station->StartOnboardingPurchase();
    }
}

void CashToGoldConversion::UpdateGoldBundles() {
    // Whole bars only: 25000 gives 2, which shows plates 0 and 1 and hides the others. The label
    // uses this unclamped count, so it can read "25 / 20".
    GoldBars = CashAmount / kBarValue;
    for (std::size_t i = 0; i < GoldPlates.size(); ++i) {
        SetShown(GoldPlates[i], static_cast<int>(i) < GoldBars);
    }
    if (GoldBartext) {
        GoldBartext->text = std::to_string(GoldBars) + " / " + std::to_string(MaxGoldBars);
    }
}

void CashToGoldConversion::ShowTimerText() {
    if (!timerText) return;
    // Whole seconds are rounded down, so 59.9 shows 00:59 and a spent timer shows 00:00.
    timerText->text = cash::ShortCountdownText(cash::WholeSecondsLeft(currentTimer));
}

void CashToGoldConversion::Update() {
    // Without bars the countdown keeps running down; it need not run down for ever.
    currentTimer = std::max(currentTimer - scene().clock().deltaTime(), -1.0f);
    ShowTimerText();
    // The countdown has already moved by now, so a first bar gained after it ran out pays on the
    // next update instead of waiting a full period.
    if (GoldBars <= 0) return;
    if (currentTimer <= 0.0f) {
        GenerateCash();
        // The full period is set afresh and the overshoot is dropped, so one long frame pays once,
        // however many periods it covered.
        currentTimer = generationTimer;
        // Redrawn so that this frame shows the new period and not the 00:00 written above.
        ShowTimerText();
    }
    SetShown(Timer, true);
}

void CashToGoldConversion::GenerateCash() {
    // Checked again although Update tests GoldBars: a MaxGoldBars of 0 leaves nothing earning even
    // when bars are owned.
    const int bars = EarningBars();
    if (bars <= 0) return;
    CashGernated = bars * kIncomePerBar;
    const MoneyScope income(scene(), "GoldIncome", this, CashGernated);
    Counter* table = CashGeneratedTable;
    if (!table) return;
    // The answer comes back in Depositlimit, which must be read before another test on this table
    // replaces it. A refusal drops the whole income; no part of it is laid.
    table->CanDeposit(CashGernated);
    if (!table->Depositlimit) {
        log().Info("Gold income of " + std::to_string(CashGernated) +
                   " lost: the generated-cash table is full.");
        return;
    }
    // A null source means no other holder pays for this income. The move does not go through the
    // table's Deposit, so the lock is tested only by CanDeposit above.
    if (MoveMoney(scene(), nullptr, table, CashGernated, MoneyReason::Generated) !=
        MoneyMoveResult::Moved)
        return;
    IncomeLaid = cash::SaturatingAdd(IncomeLaid, CashGernated);
    // The income lies on the table as loose cash, one object per 500, on the deposit meter.
    auto* loose = scene().Instance<CashGenerator>();
    auto* meters = scene().Instance<CashDepositFiller>();
    // Three earning bars make 1500, hence three objects and three meter entries of 500. This runs
    // only after the move succeeded, so no loose cash appears for refused income.
    for (int i = 0; i < CashGernated / kLooseObjectValue; ++i) {
        if (loose) loose->SpawnCash();
        if (meters) meters->EnterAmount(kLooseObjectValue);
    }
}

// ---- The popup --------------------------------------------------------------------------------

void CashToGoldConversion::OnTriggerEnter(GameObject& other) {
    if (other.CompareTag("Player")) EnterStation();
}

void CashToGoldConversion::EnterStation() {
    auto* tracker = scene().Instance<storePurchase>();
    // A scene without a tracker counts as not yet unlocked.
    if (!tracker || tracker->OnBoardingNumber < kStationStep) {
        SetShown(Popuplock, true);
        return;
    }
    ShowPopupFor();
}

void CashToGoldConversion::ShowPopupFor() {
    SetShown(Popup, true);
    // A refused purchase may have switched these off during the last visit, so each opening turns
    // them on again.
    SetPressable(b_Cash, true);
    SetPressable(b_Free, true);
    GameManager::SetIndicator(&gameObject(), false);
    // Takes back the "Target" tag and, just above, the indicator that StartOnboardingPurchase set.
    SetTag(&gameObject(), "Untagged");
    if (Popuptext) Popuptext->text = "Get a Goldplate To Earn $500 Every 1 Minute";
    CashPerGoldBar = PriceFor(GoldBars);
    if (PriceText) PriceText->text = std::to_string(CashPerGoldBar) + "$";
    // Decided when the popup opens and captured by value, so the button's action and the "1" or
    // "2" shown beside it agree until the next opening.
    const bool twoVideos = GoldBars >= kOneVideoBars;
    if (b_Free) {
        // Replacing instead of adding keeps repeated visits from stacking handlers, which would
        // start several videos on one press.
        b_Free->onClick.ReplaceListeners(
            [this, twoVideos] { twoVideos ? AddCash_WatchVideo_Two() : AddCash_WatchVideo(); });
    }
    if (TotalVideo) TotalVideo->text = twoVideos ? "2" : "1";
}

void CashToGoldConversion::OnTriggerExit(GameObject& other) {
    if (other.CompareTag("Player")) LeaveStation();
}

void CashToGoldConversion::LeaveStation() {
    SetShown(Popup, false);
    // Which popup was shown depends on the onboarding step at entry, so both are closed.
    SetShown(Popuplock, false);
    if (b_Free) b_Free->onClick.RemoveAllListeners();
}

// More than a test: at the cap it also rewrites the popup text and disables both buttons, until
// ShowPopupFor enables them again.
bool CashToGoldConversion::AtGoldLimit() {
    if (CashAmount < kGoldCap) return false;
    if (Popuptext) Popuptext->text = "The Gold limit is at its maximum and cannot be converted.";
    SetPressable(b_Cash, false);
    SetPressable(b_Free, false);
    return true;
}

void CashToGoldConversion::ApplyMoney(std::int64_t delta) {
    // MoveMoney keeps the value within 0..kGoldCap.
    CashAmount = static_cast<int>(CashAmount + delta);
    // Flushed on each change, so a bar already paid for is not lost if the game ends abruptly.
    // Without a store the gold lasts for the session.
    if (SaveStore* store = services().store) {
        store->StoreInt(kGoldKey, CashAmount);
        store->Flush();
    }
    UpdateGoldBundles();
}

// Only adds gold, from no source holder; taking a payment is the caller's task. Callers test
// kGoldCap first.
void CashToGoldConversion::GainBar(MoneyReason why) {
    MoveMoney(scene(), nullptr, this, kBarValue, why);
}

void CashToGoldConversion::AddCash() {
    if (AtGoldLimit()) return;
    auto* score = scene().Instance<ScoreManager>();
    // Priced again at the press, so the charge follows the bars owned now and not those owned when
    // the popup opened.
    CashPerGoldBar = PriceFor(GoldBars);
    // This test also guards the score->Subpoint call below against a missing ScoreManager.
    if (!score || score->TotalCoins < static_cast<float>(CashPerGoldBar)) {
        if (Popuptext) Popuptext->text = "Low Cash In Vault";
        SetPressable(b_Cash, false);
        return;
    }
    {
        // The inner block keeps the scope alive over both halves of the purchase. For a second bar
        // the gold rises by 10000 and 7500 is subtracted.
        const MoneyScope purchase(scene(), "GoldPurchase", this, CashPerGoldBar);
        GainBar(MoneyReason::GoldBuy);
        score->Subpoint(CashPerGoldBar);
    }
    // Scheduled after every cash purchase; pickCashOnboarding itself does nothing away from step
    // 18.
    Invoke([this] { pickCashOnboarding(); }, kOnboardingDelay, "pickCashOnboarding");
    SetShown(Popup, false);
}

void CashToGoldConversion::ShowVideoNotAvailable() {
    if (auto* gm = scene().Instance<GameManager>()) SetShown(gm->panels.VideoNotAvailible, true);
    SetShown(Popup, false);
}

void CashToGoldConversion::AddCash_WatchVideo() {
    if (AtGoldLimit()) return;
    WatchVideo* video = services().video;
    if (!video) {
        ShowVideoNotAvailable();
        return;
    }
    // The bar is given in the first callback, after this method has returned; the second callback
    // only shows the notice.
    video->WatchRewardedVideo(
        "GoldBar_Reward",
        [this] {
            // The limit may have been reached while the video played.
            if (CashAmount >= kGoldCap) return;
            GainBar(MoneyReason::Reward);
            SetShown(Popup, false);
            Invoke([this] { pickCashOnboarding(); }, kOnboardingDelay, "pickCashOnboarding");
        },
        [this] { ShowVideoNotAvailable(); });
}

void CashToGoldConversion::AddCash_WatchVideo_Two() {
    if (AtGoldLimit()) return;
    WatchVideo* video = services().video;
    if (!video) {
        ShowVideoNotAvailable();
        return;
    }
    video->WatchRewardedVideo(
        "AddCash_Reward",
        [this] {
            // The first video takes num from 0 to 1 and leaves the popup open; the second finds 1,
            // gives the bar and starts a new pair at 0.
            if (num >= 1) {
                if (CashAmount < kGoldCap) GainBar(MoneyReason::Reward);
                num = 0;
                SetShown(Popup, false);
            } else {
                num += 1;
            }
            // Saved after either video, so a first one still counts after a restart.
            if (SaveStore* store = services().store) {
                store->StoreInt(kVideoKey, num);
                store->Flush();
            }
            if (videoCount) videoCount->text = std::to_string(num);
            Invoke([this] { pickCashOnboarding(); }, kOnboardingDelay, "pickCashOnboarding");
        },
        [this] { ShowVideoNotAvailable(); });
}

// ---- Onboarding -------------------------------------------------------------------------------

void CashToGoldConversion::StartOnboardingPurchase() {
    // Activation comes first because ResumeOnboarding can reach the station while it is still
    // hidden.
    gameObject().SetActive(true);
    GameManager::SetIndicator(&gameObject(), true);
    SetTag(&gameObject(), "Target");
    if (auto* gm = scene().Instance<GameManager>()) gm->SetTask("Purchase 1 Goldbar From Vault");
}

// Adds a camera turn to the timer; the resume path calls StartOnboardingPurchase directly and
// leaves the camera alone.
void CashToGoldConversion::OnboardingPurchase() {
    StartOnboardingPurchase();
    TurnCamera(scene(), Timer);
}

void CashToGoldConversion::pickCashOnboarding() {
    auto* tracker = scene().Instance<storePurchase>();
    // This runs seconds after a gain and after later gains too, so the step is read now and not
    // when the call was scheduled.
    if (!tracker || tracker->OnBoardingNumber != kStationStep) return;
    if (auto* gm = scene().Instance<GameManager>()) gm->SetTask("Pick Cash From New Cash Table");
    GameManager::SetIndicator(tracker->CashPickTable, true);
    SetTag(tracker->CashPickTable, "Target");
    SetShown(tracker->CashPickTableArrow, true);
    // A missing table becomes a null target, which TurnCamera skips.
    GameObject* table = CashGeneratedTable ? &CashGeneratedTable->gameObject() : nullptr;
    TurnCamera(scene(), table);
    if (auto* hands = scene().FindObjectOfType<PlayerObjectHolderManager>(true)) {
        hands->PickGenerated = true;
    }
    tracker->NextOnboarding();
    TurnCamera(scene(), table);
}

// The strings are separate from the member names, so renaming a member does not rename what is
// registered.
void CashToGoldConversion::Reflect(TypeBuilder<CashToGoldConversion>& t) {
    t.field("CashAmount", &CashToGoldConversion::CashAmount)
        .field("GoldBars", &CashToGoldConversion::GoldBars)
        .field("MaxGoldBars", &CashToGoldConversion::MaxGoldBars)
        .field("CashPerGoldBar", &CashToGoldConversion::CashPerGoldBar)
        .field("generationTimer", &CashToGoldConversion::generationTimer)
        .field("currentTimer", &CashToGoldConversion::currentTimer)
        .field("CashGernated", &CashToGoldConversion::CashGernated)
        .field("num", &CashToGoldConversion::num)
        .field("IncomeLaid", &CashToGoldConversion::IncomeLaid)
        .field("GoldPlates", &CashToGoldConversion::GoldPlates)
        .field("CashGeneratedTable", &CashToGoldConversion::CashGeneratedTable)
        .field("Timer", &CashToGoldConversion::Timer)
        .field("timerText", &CashToGoldConversion::timerText)
        .field("GoldBartext", &CashToGoldConversion::GoldBartext)
        .field("Popup", &CashToGoldConversion::Popup)
        .field("Popuptext", &CashToGoldConversion::Popuptext)
        .field("PriceText", &CashToGoldConversion::PriceText)
        .field("Popuplock", &CashToGoldConversion::Popuplock)
        .field("b_Cash", &CashToGoldConversion::b_Cash)
        .field("b_Free", &CashToGoldConversion::b_Free)
        .field("videoCount", &CashToGoldConversion::videoCount)
        .field("TotalVideo", &CashToGoldConversion::TotalVideo)
        .op("AddCash", &CashToGoldConversion::AddCash)
        .op("AddCash_WatchVideo", &CashToGoldConversion::AddCash_WatchVideo)
        .op("AddCash_WatchVideo_Two", &CashToGoldConversion::AddCash_WatchVideo_Two)
        .op("OnboardingPurchase", &CashToGoldConversion::OnboardingPurchase)
        .op("StartOnboardingPurchase", &CashToGoldConversion::StartOnboardingPurchase)
        .op("pickCashOnboarding", &CashToGoldConversion::pickCashOnboarding)
        .op("GenerateCash", &CashToGoldConversion::GenerateCash)
        .op("EnterStation", &CashToGoldConversion::EnterStation)
        .op("LeaveStation", &CashToGoldConversion::LeaveStation)
        .op("UpdateGoldBundles", &CashToGoldConversion::UpdateGoldBundles);
}

}  // namespace vk
