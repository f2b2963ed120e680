#pragma once

#include <string>

namespace vk {

// The game's typed events, published on the scene's EventBus by the part that owns the fact.
// Subscribers are never named by the publisher: a part a build does not have yet is simply a
// missing subscriber. Keep each one small, plain and copyable.

// A customer's transaction was completed at a desk (by the player or a hired cashier).
struct CustomerServed {
    int department = 0;  // a Countertype value
    int amount = 0;
    bool byCashier = false;
};

// The day end ran (the summary is about to show); `day` is the day that ended.
struct DayEnded {
    int day = 0;
};

// A new working day began (the doors can open); `day` is the new day's number.
struct NewDayBegan {
    int day = 0;
};

// Closing time (10:00 PM) has come: no new customers, and the sign turns to closed. Told every
// frame until the day ends, so the bank stays closed for the rest of the evening.
struct BankClosingTime {};

// The bank reached a new level.
struct LevelReached {
    int level = 0;
};

// The onboarding tracker moved on; `step` is the new step.
struct OnboardingStepAdvanced {
    int step = 0;
};

// A rewarded video paid out for a placement ("AddCash_Reward", ...).
struct VideoRewardGranted {
    std::string placement;
};

// Thieves came in; `thieves` is how many.
struct RobberyStarted {
    int thieves = 0;
};

}  // namespace vk
