// The day end: waiting for the queues, the end-day button, the settlement of bills and
// cleaning, the summary and the next morning.
#include <string>

#include "core/bank_drawer.h"
#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "core/timer_and_health_manager.h"
#include "platform/base/analytics.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr int kCleaningCharge = 100;
// Seconds from the press of the end-day button to the settlement.
constexpr float kSummaryDelay = 1.0f;
constexpr float kNextDayButtonDelay = 4.0f;

// A count a part offers as a field or as an operation without arguments; 0 when it has none.
int ReadCount(Scene& scene, std::string_view kind, std::string_view name) {
    Component* part = FindPart(scene, kind);
    if (!part) return 0;
    Value value;
    // A field wins over an operation of the same name. An operation that takes parameters is not
    // called, which leaves the value empty and the count 0.
    if (const FieldInfo* f = part->Type().FindField(name)) {
        value = f->get(*part);
    } else if (const OpInfo* op = part->Type().FindOp(name); op && op->params.empty()) {
        value = op->invoke(*part, {});
    }
    if (const int* i = value.Get<int>()) return *i;
    // A float count is cut to a whole number, 2.9 to 2; a value of any other type counts as 0.
    if (const float* f = value.Get<float>()) return static_cast<int>(*f);
    return 0;
}

// Every component of a kind, in scene order; none while the kind is not built.
std::vector<Component*> PartsOfKind(Scene& scene, std::string_view kind) {
    const TypeInfo* type = TypeRegistry::Get().Find(kind);
    return type ? scene.FindComponentsOfKind(*type, true) : std::vector<Component*>{};
}

Value CallOn(Component& part, std::string_view operation, std::span<const Value> args = {}) {
    const OpInfo* op = part.Type().FindOp(operation);
    // A missing operation or a wrong number of arguments gives an empty Value instead of a call,
    // so callers can try parts that lack the operation.
    if (!op || op->params.size() != args.size()) return {};
    return op->invoke(part, args);
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(Component* widget, bool shown) {
    // Switches the whole object the widget sits on, not just the widget.
    if (widget) widget->gameObject().SetActive(shown);
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

int OnboardingStep(Scene& scene) {
    auto* tracker = scene.Instance<storePurchase>();
    // Without a tracker the step reads as 0, which ChargeCleaning treats as early onboarding and
    // does not charge.
    return tracker ? tracker->OnBoardingNumber : 0;
}

}  // namespace

bool TimerAndHealthManager::QueuesEmpty() const {
    Scene& s = scene();
    int queued = 0;
    // Subscribers answer through the pointer to this local, and it is read right after Publish, so
    // an answer has to arrive during the call. With no subscriber the count stays 0.
    s.events().Publish(QueuedCustomersAsked{&queued});
    if (queued > 0) return false;
    // The instalment customers of the showroom, until the showroom answers for itself.
    return ReadCount(s, "Installment_Cust_manager", "ActiveCustomersCount") <= 0;
}

void TimerAndHealthManager::CheckDayEnd() {
    // DayEnd is tested first, so the queues are not polled on every frame of a running day.
    if (!DayEnd || !QueuesEmpty()) return;
    DayEnd = false;
    EndDay();
}

void TimerAndHealthManager::EndDay() {
    // Running is accepted as well as TimeUp, so a day can be ended before 10:00 PM, provided the
    // queues are empty.
    if (phase_ != DayPhase::Running && phase_ != DayPhase::TimeUp) {
        log().Warning("EndDay: the day end is already under way.");
        return;
    }
    if (!QueuesEmpty()) {
        log().Warning("EndDay: customers are still queued.");
        return;
    }
    DayEnd = false;
    // Clearing isTime ends the routine's loop condition and Stop ends its wait, so no minute falls
    // due and TimeUp cannot follow.
    isTime = false;
    clock_.Stop();
    phase_ = DayPhase::EndOffered;
    auto* gm = scene().Instance<GameManager>();
    if (gm) SetShown(gm->panels.b_instant_dayend, false);
    if (b_EndDay) {
        SetShown(b_EndDay, true);
        // The listener is set again each evening; replacing it keeps one press from calling
        // ShowDaySummary several times.
        b_EndDay->onClick.ReplaceListeners([this] { ShowDaySummary(); });
    }
    SetTask("End Your Day");
}

void TimerAndHealthManager::ShowDaySummary() {
    if (phase_ != DayPhase::EndOffered) {
        log().Warning("ShowDaySummary: the day has not been ended.");
        return;
    }
    // The phase moves on at once, so a second press during the delay is refused above and queues
    // no second settlement.
    phase_ = DayPhase::Summary;
    if (auto* gm = scene().Instance<GameManager>()) SetShown(gm->Leave, false);
    SetShown(b_EndDay, false);
    Invoke([this] { NextDay(); }, kSummaryDelay, "NextDay");
}

void TimerAndHealthManager::NextDay() {
    // Settling twice would charge the bills twice and skip a day.
    if (phase_ != DayPhase::Summary && phase_ != DayPhase::EndOffered) {
        log().Warning("NextDay: there is no ended day to settle.");
        return;
    }
    // Set before any money moves, so a further call stops at the check above.
    phase_ = DayPhase::Settled;
    // Drops the call queued by ShowDaySummary when the settlement was started directly during its
    // delay.
    CancelInvoke("NextDay");
    auto* gm = scene().Instance<GameManager>();
    if (gm) {
        SetShown(gm->panels.TimersCover, false);
        gm->Disable_Layoutbutons();
    }
    CallPart(scene(), "Rewards_Ui_Manager", "Reward_Ui_Button_Check", {Value("Empty")});

    // Cleaning is charged before the bills, so it lowers what is left for them: with 550 coins and
    // 100 taken here, a bill of 500 finds only 450 and stays unpaid.
    const int charged = ChargeCleaning();
    int due = 0;
    const bool paid = SettleBills(due);
    if (gm) gm->InSitState = false;

    if (gm) {
        SetShown(gm->Joystick, false);
        SetShown(gm->DOT, false);
    }
    // Kept because dayCount rises on the next line: after day 3 the summary says "Day 3 Complete"
    // while dayText already says "Day 4".
    const int endedDay = dayCount;
    dayCount = GrowCounter(scene(), dayCount, 1, "DayCount");
    if (SaveStore* store = services().store) {
        store->StoreInt("DayCount", dayCount);
        // Comes after SettleBills, so the flush covers the bill entries as well as the day number.
        // A game closed on the summary then resumes on the new day.
        store->Flush();
    }
    SetText(dayText, "Day " + std::to_string(dayCount));
    Invoke([this] { SetShown(NextDay_Btn, true); }, kNextDayButtonDelay, "ShowNextDayButton");
    starRotation = false;
    skyboxRotation = true;

    for (Component* company : PartsOfKind(scene(), "CompanyUI")) {
        const Value today = CallOn(*company, "GetTodayStockValue");
        // A company that gives no value today is passed over, so Result is not called with an
        // empty argument.
        if (!today.IsNone()) CallOn(*company, "Result", std::span<const Value>(&today, 1));
    }
    // The terminal and the day-end camera view hear this; the bills are settled already.
    scene().events().Publish(DayEnded{endedDay});

    ShowSummary(endedDay, due, paid, charged);
}

int TimerAndHealthManager::ChargeCleaning() {
    // Without a part that owns the dirt there is nothing the player could have cleaned.
    CleanlinessAnswer answer;
    scene().events().Publish(CleanlinessAsked{&answer});
    // No charge when nobody answered, when the place is clean, or up to onboarding step 2; step 3
    // is the first that can be charged.
    if (!answer.answered || answer.cleaned || OnboardingStep(scene()) <= 2) return 0;
    auto* bank = scene().Instance<BankInfo>();
    auto* score = scene().Instance<ScoreManager>();
    if (!bank || !score) return 0;
    const float cashBefore = score->TotalCoins;
    bank->ChargeForCleaning(kCleaningCharge);
    // Judged by whether the coins really fell, so a charge that took nothing shows as $0 in the
    // summary.
    return score->TotalCoins < cashBefore ? kCleaningCharge : 0;
}

bool TimerAndHealthManager::SettleBills(int& due) {
    SaveStore* store = services().store;
    due = store ? LoadSavedInt(*this, "TBillAmount", 0) : 0;
    if (due < 0) {
        log().Warning("TBillAmount " + std::to_string(due) + " is below 0; nothing is due.");
        due = 0;
    }
    if (auto* bank = scene().Instance<BankInfo>()) bank->GetCounter_Cash();
    const bool paid = [&] {
        // With nothing due the bills count as paid even without a vault or score, and the saved
        // debt is cleared below.
        if (due == 0) return true;
        BankDesks* desks = FindBankDesks(scene());
        BankDrawer* vault = desks ? desks->VaultDrawer() : nullptr;
        auto* score = scene().Instance<ScoreManager>();
        if (!vault || !score) return false;
        // Both must hold: the vault can give the amount and the coins cover it. Having exactly the
        // amount due is enough.
        const bool withdrawable = vault->DrawerCanWithdraw(due);
        // Subpoint takes nothing from a player who has less, so that must count as unpaid.
        if (!withdrawable || score->TotalCoins < static_cast<float>(due)) return false;
        score->Subpoint(due);
        return true;
    }();
    if (!store) return paid;
    if (paid) {
        store->StoreInt("BR", 0);
        store->StoreInt("TBillAmount", 0);
        // What stood as an older debt was part of the amount just paid.
        store->StoreInt("billpayfirst", 0);
    } else {
        // TBillAmount is left standing, so the next settlement meets it again, while this entry is
        // what CheckCounterBlockage reads to block the bills drawer.
        store->StoreInt("billpayfirst", due);
        log().Info("Bills of " + std::to_string(due) + " could not be paid.");
    }
    return paid;
}

void TimerAndHealthManager::ShowSummary(int endedDay, int due, bool paid, int cleaning) {
    SetShown(DaySummary, true);
    SetText(summaryDayText, "Day " + std::to_string(endedDay) + " Complete");
    SetText(summaryBillsText,
            paid ? "Bills Paid: $" + std::to_string(due) : "Bills Unpaid: $" + std::to_string(due));
    SetText(summaryCleaningText, "Cleaning: $" + std::to_string(cleaning));
    if (auto* score = scene().Instance<ScoreManager>()) {
        // Read after cleaning and bills were taken, so this is the cash that remains.
        SetText(summaryCashText, "Bank Cash: $" + CashText(score->TotalCoins));
    }
    SetText(summaryServedText, "Customers Served: " + std::to_string(servedToday_));
    SetText(summaryEarnedText, "Fees Earned: $" + std::to_string(feesToday_));
}

void TimerAndHealthManager::ResetGame() {
    if (phase_ != DayPhase::Settled) {
        log().Warning("ResetGame: the day is not settled yet.");
        return;
    }
    phase_ = DayPhase::Resetting;
    if (auto* gm = scene().Instance<GameManager>()) gm->ClickSound();
    // With no subscriber nobody would run the callback and the day would stay in Resetting, so the
    // new day starts at once.
    if (scene().events().SubscriberCount<LoadingBreakWanted>() == 0) {
        NewDay();
        return;
    }
    // The break may outlive this component; look it up again when the break is done.
    Scene* s = &scene();
    scene().events().Publish(LoadingBreakWanted{[s] {
        if (auto* day = s->Instance<TimerAndHealthManager>()) day->NewDay();
    }});
}

void TimerAndHealthManager::NewDay() {
    // BeginDay sets the phase back to Running, so a callback that fires twice cannot start a
    // second morning.
    if (phase_ != DayPhase::Resetting) return;
    auto* gm = scene().Instance<GameManager>();
    if (Clock* c = services().clock) c->SetTimeScale(1.0f);
    if (AnalyticsSink* analytics = services().analytics) {
        analytics->SendEvent(AnalyticsEvent{"DayCount" + std::to_string(dayCount), {}});
    }
    if (gm) SetShown(gm->panels.TimersCover, true);
    currentTime = 0.0f;
    // Reset before BeginDay starts the clock routine, which counts on from this value: left at
    // 720, the first minute would end the new day.
    timeInMinutes = 0.0f;
    isTime = true;
    BeginDay();
    skyboxRotation = true;
    NewDayMorning();
}

void TimerAndHealthManager::NewDayMorning() {
    auto* gm = scene().Instance<GameManager>();
    if (gm) SetShown(gm->Joystick, true);
    // The spawner opens the doors (past the onboarding's first steps) and the player camera
    // comes back to its follow view.
    scene().events().Publish(NewDayBegan{dayCount});
    if (gm) {
        SetShown(gm->DOT, true);
        SetShown(gm->Leave, false);
    }
    SetShown(NextDay_Btn, false);
    SetTask("Deal With Customers");
    // Applies the result of last evening's settlement, so an unpaid bill blocks the drawer from
    // the morning on.
    CheckCounterBlockage();
    if (auto* bank = scene().Instance<BankInfo>()) {
        SetText(bank->BillsReturn, "0");
        SetText(bank->CleaningCharges, "0");
    }
    if (gm) gm->Enable_Layoutbutons();
    CallPart(scene(), "Rewards_Ui_Manager", "Reward_Ui_Button_Check", {Value("DReward")});
    CallPart(scene(), "Showroom_OnBoarding", "waitfordayend_installment");
    for (Component* company : PartsOfKind(scene(), "CompanyUI")) CallOn(*company, "EvaluateStock");
    if (gm) {
        SetShown(gm->panels.b_instant_dayend, false);
        // The day-end panel has done its work; it comes back at the next 10:00 PM.
        SetShown(gm->panels.DayEndPanel, false);
    }
    SetShown(DaySummary, false);
}

void TimerAndHealthManager::CheckCounterBlockage() {
    const SaveStore* store = services().store;
    const int debt = store ? LoadSavedInt(*this, "billpayfirst", 0) : 0;
    BankDesks* desks = FindBankDesks(scene());
    BankDrawer* bills = desks ? desks->BillsDrawer() : nullptr;
    if (!bills) return;
    // Called for both outcomes, so the same check that blocks the drawer also frees it once the
    // debt is back at 0.
    bills->DrawerSetBlocked(debt > 0);
}

}  // namespace vk
