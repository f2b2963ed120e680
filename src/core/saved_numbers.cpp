
/*
 * Holds the ranges of the numbers saved under fixed keys and reads saved numbers through them. The
 * short overloads look the range up and hand it to the long ones, which call LoadCheckedInt or
 * LoadCheckedFloat with a callback for warnings; the component forms also store a clamped value
 * again. What was already reported is kept in one set per scene, shared by clamp warnings,
 * unlisted-key errors and GrowCounter, whose entries differ by prefix.
 */
#include <array>
#include <set>
#include <string_view>

#include "core/saved_numbers.h"
#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/store/store_base.h"

namespace vk {
namespace {

using namespace saved;

// Every number the game saves under a fixed name. Flags (1 or 0, tested for 1 or for not 0)
// take any value and are not listed; keys an object configures are read with its own range.
constexpr std::array kIntKeys{
    SavedIntKey{"DayCount", kDay},
    SavedIntKey{"CurrentLevel", kLevel},
    SavedIntKey{"Diamonds", kCount},
    SavedIntKey{"num", kCount},        // onboarding step
    SavedIntKey{"Objective", kCount},  // current objective
    SavedIntKey{"WatchCount1500", kWatchCount},
    SavedIntKey{"WatchCount2500", kWatchCount},
    // The carried stack: whole bundles; its holder also caps it at its own limit.
    SavedIntKey{"CashInHand", SavedIntRange{0, kIntMax, 500}},
    SavedIntKey{"TBillAmount", kMoney},
    SavedIntKey{"billpayfirst", kMoney},
    SavedIntKey{"UsedCash", kMoney},
    SavedIntKey{"AllInvestments", kMoney},
    // The bank's running totals and customer counts.
    SavedIntKey{"C_Deposit", kMoney},
    SavedIntKey{"C_Withdraw", kMoney},
    SavedIntKey{"C_LoanGiven", kMoney},
    SavedIntKey{"C_LoanRec", kMoney},
    SavedIntKey{"AtmFee", kMoney},
    SavedIntKey{"LoanFee", kMoney},
    SavedIntKey{"WidraFee", kMoney},
    SavedIntKey{"BT", kMoney},
    SavedIntKey{"BR", kMoney},
    SavedIntKey{"Deposit_Cus", kCount},
    SavedIntKey{"Withdraw_Cus", kCount},
    SavedIntKey{"Loan_Cus", kCount},
    SavedIntKey{"Recover_Cus", kCount},
};

// Ranges are split by stored type: "TotalMoney" asked for as an int finds no range and is reported
// as unlisted.
constexpr std::array kFloatKeys{
    SavedFloatKey{"TotalMoney", kCashTotal},
    SavedFloatKey{"CurrentPoints", kPoints},
    SavedFloatKey{"Sensitivity", kSensitivity},
};

// Which clamps a scene has already reported.
class SavedNumberNotices : public SceneSystem {
  public:
    explicit SavedNumberNotices(Scene&) {}
    // insert tells whether the key was new, so one call both asks and records.
    bool First(const std::string& key) { return said_.insert(key).second; }

  private:
    std::set<std::string> said_;
};

// The callback copies the key but refers to the scene, so it must not outlive the scene. A key
// counts as reported even when there is no log to write to.
SavedNumberWarning WarnOnce(Scene& scene, const std::string& key) {
    return [&scene, key](const std::string& line) {
        if (!scene.System<SavedNumberNotices>().First(key)) return;
        if (Log* log = scene.services().log) log->Warning(line);
    };
}

void Unlisted(Scene& scene, const std::string& key) {
    // The prefix gives this report its own entry, so it does not use up the clamp warning of the
    // same key.
    if (!scene.System<SavedNumberNotices>().First("unlisted:" + key)) return;
    if (Log* log = scene.services().log) {
        log->Error("Saved number " + key + " has no range; reading it unchecked.");
    }
}

}  // namespace

std::span<const SavedIntKey> SavedIntKeys() {
    return kIntKeys;
}

std::span<const SavedFloatKey> SavedFloatKeys() {
    return kFloatKeys;
}

const SavedIntRange* FindSavedIntRange(std::string_view key) {
    for (const SavedIntKey& k : kIntKeys) {
        // Points into the constant table, so the result stays valid for the whole run.
        if (key == k.key) return &k.range;
    }
    return nullptr;
}

const SavedFloatRange* FindSavedFloatRange(std::string_view key) {
    for (const SavedFloatKey& k : kFloatKeys) {
        if (key == k.key) return &k.range;
    }
    return nullptr;
}

std::int32_t LoadSavedInt(Scene& scene, const SaveStore& store, const std::string& key,
                          std::int32_t def, SavedIntRange range) {
    // This form only returns the clamped number and does not put it back into the store; the
    // component form below does.
    return LoadCheckedInt(store, key, def, range, WarnOnce(scene, key));
}

float LoadSavedFloat(Scene& scene, const SaveStore& store, const std::string& key, float def,
                     SavedFloatRange range) {
    return LoadCheckedFloat(store, key, def, range, WarnOnce(scene, key));
}

std::int32_t LoadSavedInt(Scene& scene, const SaveStore& store, const std::string& key,
                          std::int32_t def) {
    const SavedIntRange* range = FindSavedIntRange(key);
    if (!range) Unlisted(scene, key);
    // An unlisted key is still read, with a default-constructed range, so the caller gets a number
    // despite the error.
    return LoadSavedInt(scene, store, key, def, range ? *range : SavedIntRange{});
}

float LoadSavedFloat(Scene& scene, const SaveStore& store, const std::string& key, float def) {
    const SavedFloatRange* range = FindSavedFloatRange(key);
    if (!range) Unlisted(scene, key);
    return LoadSavedFloat(scene, store, key, def, range ? *range : SavedFloatRange{});
}

// A component's read also puts the clamped value back (unflushed, like any write), so the
// save says what the game holds; the warning keeps the value it replaced.
std::int32_t LoadSavedInt(const Component& c, const std::string& key, std::int32_t def,
                          SavedIntRange range) {
    SaveStore* store = c.services().store;
    if (!store) return def;
    bool clamped = false;
    const SavedNumberWarning warn = WarnOnce(c.scene(), key);
    // The wrapper notes the clamp before WarnOnce decides whether to log it, so a second clamp of
    // the same key is silent but still written back. With kWatchCount (0 to 2), a stored 5 is
    // returned as 2 and 2 is stored.
    const std::int32_t v = LoadCheckedInt(*store, key, def, range, [&](const std::string& line) {
        clamped = true;
        warn(line);
    });
    if (clamped) store->StoreInt(key, v);
    return v;
}

std::int32_t LoadSavedInt(const Component& c, const std::string& key, std::int32_t def) {
    const SavedIntRange* range = FindSavedIntRange(key);
    if (!range) Unlisted(c.scene(), key);
    return LoadSavedInt(c, key, def, range ? *range : SavedIntRange{});
}

float LoadSavedFloat(const Component& c, const std::string& key, float def, SavedFloatRange range) {
    SaveStore* store = c.services().store;
    if (!store) return def;
    bool clamped = false;
    const SavedNumberWarning warn = WarnOnce(c.scene(), key);
    const float v = LoadCheckedFloat(*store, key, def, range, [&](const std::string& line) {
        clamped = true;
        warn(line);
    });
    // Written only after a clamp, so an ordinary read leaves the store untouched. A "Sensitivity"
    // of 12 comes back as 9, and 9 is stored.
    if (clamped) store->StoreFloat(key, v);
    return v;
}

float LoadSavedFloat(const Component& c, const std::string& key, float def) {
    const SavedFloatRange* range = FindSavedFloatRange(key);
    if (!range) Unlisted(c.scene(), key);
    return LoadSavedFloat(c, key, def, range ? *range : SavedFloatRange{});
}

std::int32_t GrowCounter(Scene& scene, std::int32_t value, std::int32_t by, const char* what) {
    // Added in 64 bits because the int sum could overflow, which is undefined: 2147483647 + 1
    // becomes 2147483648 here, fails the test below and is returned as 2147483647.
    const std::int64_t sum = std::int64_t{value} + by;
    if (sum <= kIntMax && sum >= std::numeric_limits<std::int32_t>::min()) {
        return static_cast<std::int32_t>(sum);
    }
    // The entry is made from the text of `what`, so two counters passing the same text share one
    // warning.
    if (scene.System<SavedNumberNotices>().First(std::string("grow:") + what)) {
        if (Log* log = scene.services().log) {
            log->Warning(std::string(what) + " is at its largest value; it stops growing there.");
        }
    }
    // The sum is outside the int range here, so if it is not above the top it is below the bottom.
    return sum > kIntMax ? kIntMax : std::numeric_limits<std::int32_t>::min();
}

}  // namespace vk
