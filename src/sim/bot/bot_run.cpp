/*
 * Plays a bot through whole days and measures each one. Every frame runs as bot before, host
 * frame, bot after, and is followed by a reading of the bank that is compared with the reading one
 * frame earlier. A changed day number closes a day: its figures are the differences between
 * running totals now and those kept at the previous day's end. The saved numbers go through a
 * cache, since reading them each frame would be wasted work while the store stands still. The loop
 * ends when enough days are done, the host runs no frame, or a day exceeds its frame budget.
 */
#include "sim/bot/bot_run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/level_bar_handling.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "core/timer_and_health_manager.h"
#include "platform/core/clock.h"
#include "platform/core/first_part.h"
#include "platform/engine/engine.h"
#include "platform/store/save_store.h"
#include "sim/bot/bot_player.h"
#include "sim/hash/state_hash.h"
#include "sim/lib/sim_host.h"

namespace vk {
namespace {

using WallClock = std::chrono::steady_clock;

// The fees of the ledger's keys: withdrawal, loan recovery, bills and the ATM.
constexpr const char* kFeeKeys[] = {"WidraFee", "LoanFee", "BT", "AtmFee"};

// The numbers read from the save. They change only with the store, so they are read again
// only when it changed, or in another scene (which warns afresh of a clamped value).
struct SavedReading {
    int day = 1;
    // The sum over kFeeKeys, kept in 64 bits because four 32-bit values can add up to more than an
    // int holds.
    std::int64_t fees = 0;
    int billsDue = 0;
    int billDebt = 0;
    int goldBars = 0;
    // Also contained in fees, as "AtmFee" is one of the summed keys; adding the two would count it
    // twice.
    int atmFees = 0;
};

// What the bot sees of the bank each frame: the saved numbers and the scene's own.
struct Reading : SavedReading {
    int level = 1;
    double cash = 0.0;
    int vault = 0;
    int goldIncome = 0;  // since the scene started
};

// Keeps the last reading together with the store's change count and the scene's serial it was
// taken under. Both must match for the reading to be reused, and valid_ forces the first call to
// load.
class SavedReader {
  public:
    const SavedReading& Read(SimHost& host) {
        Scene* scene = host.scene();
        const SaveStore& store = host.store();
        const std::uint64_t sceneSerial = scene ? scene->serial() : 0;
        if (valid_ && changes_ == store.changeCount() && scene_ == sceneSerial) return last_;
        // Through the game's own checked path: a hand-edited save is clamped, never overflowed.
        auto load = [&](const char* key, std::int32_t def) {
            // With a scene the load goes through it; without one the key's range is looked up
            // here, and a key with no listed range gets a default SavedIntRange.
            if (scene) return LoadSavedInt(*scene, store, key, def);
            const SavedIntRange* range = FindSavedIntRange(key);
            return LoadCheckedInt(store, key, def, range ? *range : SavedIntRange{}, nullptr);
        };
        SavedReading r;
        r.day = load("DayCount", 1);
        for (const char* key : kFeeKeys) r.fees += load(key, 0);
        r.billsDue = load("TBillAmount", 0);
        r.billDebt = load("billpayfirst", 0);
        // Integer division, so a remainder smaller than one bar's value does not count as a bar.
        r.goldBars = load("money", 0) / CashToGoldConversion::kBarValue;
        r.atmFees = load("AtmFee", 0);
        last_ = r;
        valid_ = true;
        // A read in the scene may put a clamped value back: the count after the reads.
        changes_ = store.changeCount();
        scene_ = sceneSerial;
        return last_;
    }

  private:
    bool valid_ = false;
    std::uint64_t changes_ = 0;
    std::uint64_t scene_ = 0;
    SavedReading last_;
};

Reading Read(SimHost& host, const BotParts& parts, SavedReader& saved) {
    Reading r;
    Scene* scene = host.scene();
    // Assigns just the inherited saved fields; level, cash, vault and goldIncome keep their
    // defaults until the scene's parts fill them in below. A part that is absent leaves its
    // default standing.
    static_cast<SavedReading&>(r) = saved.Read(host);
    if (!scene) return r;
    // The running clock's day replaces the stored "DayCount". PlayBotDays detects a day's end from
    // this number, so it has to follow the game as it runs.
    if (parts.clock) r.day = parts.clock->dayCount;
    if (parts.levels) r.level = parts.levels->currentLevel;
    if (auto* gold = FirstPart<CashToGoldConversion>(*scene)) {
        r.goldIncome = gold->IncomeLaid;
    }
    if (auto* score = scene->Instance<ScoreManager>()) {
        r.cash = static_cast<double>(score->MoneyHeld());
    }
    if (auto* rack = scene->Instance<RackManager>(); rack && rack->Vault) {
        r.vault = rack->Vault->Money;
    }
    return r;
}

// Notes the onboarding's step when it is one the run has not seen yet.
void SeeStep(SimHost& host, const BotParts* parts, double gameSeconds, BotRunReport& report) {
    Scene* scene = host.scene();
    const auto* tracker = scene ? scene->Instance<storePurchase>() : nullptr;
    if (!tracker) return;
    // Steps are recorded in strictly rising order, so comparing with the last one is enough. If
    // the number goes from 2 to 5 between two frames, 5 is recorded and 3 and 4 are not; a fall
    // back to 1 adds nothing.
    if (!report.steps.empty() && report.steps.back().step >= tracker->OnBoardingNumber) return;
    BotStepReached st;
    st.step = tracker->OnBoardingNumber;
    st.gameSeconds = gameSeconds;
    // The bot may have no parts at hand, so the scene is asked for the clock as a second way. If
    // neither has one, the step is still noted, with day 0 and an empty clock text.
    const TimerAndHealthManager* clock = parts ? parts->clock : nullptr;
    if (!clock) clock = scene->Instance<TimerAndHealthManager>();
    if (clock) {
        st.day = clock->dayCount;
        st.clock = ClockText(clock->timeInMinutes);
    }
    report.steps.push_back(std::move(st));
}

double Seconds(WallClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

BotRunReport PlayBotDays(SimHost& host, const BotRunOptions& options,
                         const std::function<void(const BotDay&)>& onDay) {
    BotRunReport report;
    report.seed = host.seed();
    if (!host.started() || !host.scene()) {
        report.stopReason = "the bank did not start";
        return report;
    }
    BotPlayer bot(host);
    // The bank's parts read their saved state when play starts, in the first frame.
    bot.BeforeFrame();
    // This opening frame is run apart from the loop so that the start values are read after the
    // parts have loaded. Before it, they would show the parts' initial state.
    if (host.Frames(1) == 0) {
        report.stopReason = "the bank did not run a frame";
        return report;
    }
    bot.AfterFrame();
    report.frames = 1;
    SavedReader saved;
    const Reading first = Read(host, BotParts::Find(*host.scene()), saved);
    report.startDay = first.day;
    report.startLevel = first.level;
    report.startCash = first.cash;
    report.startVault = first.vault;

    // Both clocks start after the opening frame, so gameSeconds and wallSeconds leave it out
    // although report.frames counts it.
    const double gameStart = host.engine().clock().time();
    SeeStep(host, bot.parts(), 0.0, report);
    const auto wallStart = WallClock::now();
    auto dayWall = wallStart;
    std::int64_t dayFrames = 0;
    // before is the reading one frame back and dayStart the one at the last day change. The
    // settlement is judged from the first, the day's totals from the second.
    Reading before = first;
    Reading dayStart = first;
    // The bot's counters run on over the whole run, so each day subtracts the values kept here and
    // then replaces them.
    std::array<int, kBotDepartments> servedAtStart{};
    int sweptAtStart = 0;
    int robberiesAtStart = 0;
    int stolenAtStart = 0;
    // The frames of one day's clock at 60 a second plus the spare. With the 13824 frames named in
    // bot_run.h and the default spare of 27648, a day may run 41472 frames.
    const std::int64_t budget =
        static_cast<std::int64_t>(TimerAndHealthManager::totalMinutesInDay *
                                  TimerAndHealthManager::minuteDuration * 60.0f) +
        options.spareFramesPerDay;

    while (static_cast<int>(report.days.size()) < options.days) {
        bot.BeforeFrame();
        // The day in progress is dropped here: its frames stay in the run's total, but no BotDay
        // is added for it.
        if (host.Frames(1) == 0) {
            report.stopReason =
                host.stoppedByCheck() ? "an invariant broke" : "the game asked to quit";
            break;
        }
        bot.AfterFrame();
        ++report.frames;
        ++dayFrames;
        const BotParts* parts = bot.parts();
        SeeStep(host, parts, host.engine().clock().time() - gameStart, report);
        const Reading now =
            parts ? Read(host, *parts, saved) : Read(host, BotParts::Find(*host.scene()), saved);
        // The day number belongs to the frame before, while level, cash and vault come from the
        // first frame that shows the new number, after the settlement.
        if (now.day != before.day) {
            // The settlement of the day just played: it paid the bills or left a debt.
            BotDay d;
            d.day = before.day;
            d.level = now.level;
            d.cash = now.cash;
            d.vault = now.vault;
            for (std::size_t i = 0; i < d.served.size(); ++i) {
                d.served[i] = bot.served()[i] - servedAtStart[i];
            }
            d.fees = static_cast<int>(std::clamp<std::int64_t>(now.fees - dayStart.fees,
                                                               std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max()));
            d.swept = bot.swept() - sweptAtStart;
            d.robberies = bot.robberies() - robberiesAtStart;
            d.stolen = bot.stolen() - stolenAtStart;
            sweptAtStart = bot.swept();
            robberiesAtStart = bot.robberies();
            stolenAtStart = bot.stolen();
            d.goldBars = now.goldBars;
            // A new scene starts its income count afresh.
            d.goldIncome = now.goldIncome >= dayStart.goldIncome
                               ? now.goldIncome - dayStart.goldIncome
                               : now.goldIncome;
            d.atmFees = now.atmFees - dayStart.atmFees;
            // A debt that grew in this one frame means the bills were not paid, and the whole debt
            // is reported, not its growth. Otherwise the fall in the amount due is what was paid:
            // 300 before and 0 now gives 300. Comparing with the previous frame keeps bills that
            // arrived during the day from blurring the result.
            if (now.billDebt > before.billDebt) {
                d.billsUnpaid = now.billDebt;
            } else {
                // Both are clamped to 0 and up, so the difference cannot overflow.
                d.billsSettled = before.billsDue - now.billsDue;
            }
            d.frames = dayFrames;
            const auto wall = WallClock::now();
            d.wallSeconds = Seconds(wall - dayWall);
            // The mark is set before the hash and the callback below, so the time they take falls
            // into the next day's wallSeconds.
            dayWall = wall;
            dayFrames = 0;
            servedAtStart = bot.served();
            dayStart = now;
            if (options.hash) d.hash = StateHashText(host.scene(), host.store());
            report.days.push_back(d);
            if (onDay) onDay(d);
        } else if (dayFrames > budget) {
            report.stopReason = "day " + std::to_string(now.day) + " ran " +
                                std::to_string(dayFrames) + " frames without ending (the bot was " +
                                bot.doing() + ")";
            break;
        }
        before = now;
    }
    // A run that broke off has fewer days than asked for and stays unfinished. Asking for zero
    // days skips the loop and counts as finished.
    report.finished = static_cast<int>(report.days.size()) >= options.days;
    report.gameSeconds = host.engine().clock().time() - gameStart;
    report.wallSeconds = Seconds(WallClock::now() - wallStart);
    report.notes = bot.notes();
    return report;
}

}  // namespace vk
