#pragma once

#include <functional>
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

// A customer's fee went into the vault (the bank's earnings from its desks).
struct FeeBooked {
    int fee = 0;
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

// A start of play rebuilt the guidance of onboarding step `step` (21 for every step past 20);
// the parts that hold a share of a step's guidance (carried-cash flags, the ATM, the gold bar
// station) set up their own.
struct OnboardingGuidanceRestored {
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

// The day end asks whether the bank was cleaned today; the part that owns the dirt answers by
// filling in `answer`. Nobody answering means there is nothing to clean.
struct CleanlinessAnswer {
    bool answered = false;
    bool cleaned = true;
};
struct CleanlinessAsked {
    CleanlinessAnswer* answer = nullptr;
};

// Thieves got away: `stolen` is what the counters and the carried stack lost together.
struct RobberyEnded {
    bool arrested = false;
    int stolen = 0;
};

// A pick off a desk with a lot of cash in hand: thieves may come.
struct RobberyAsked {};

// The player emptied a trash bag into the bin.
struct TrashBinUsed {};

// A dirty spot was swept, by the player or by the automatic cleaner.
struct SpotSwept {
    bool byPlayer = true;
};

// The day end asks how many customers still wait in the spawner's queues; each queue owner
// adds its own to `queued`.
struct QueuedCustomersAsked {
    int* queued = nullptr;
};

// The loading panel's break (between a settled day and the next, before the pause popup);
// whoever shows it calls `resume` once done. With no subscriber the game goes on at once.
struct LoadingBreakWanted {
    std::function<void()> resume;
};

// --- Requests the base layer makes of parts above it, which it does not name ---------------

class GameObject;

// Turn the follow camera toward an object (a desk, a door, a marker).
struct CameraTurnWanted {
    GameObject* target = nullptr;
};

// The player got up from a desk: the camera goes back to following, the terminal closes.
struct SeatLeft {};

// The desk terminal closes its screens and clears what was typed.
struct TerminalResetAsked {};

// The terminal's covers over the screens of desks not opened yet.
enum class TerminalCover { Withdraw, Loan, LoanRecovery, Bills };

// A desk opened; the terminal lifts the cover over that desk's screen.
struct TerminalDeskOpened {
    TerminalCover cover = TerminalCover::Withdraw;
};

// The ticket is bought and the bank may open: the sign turns and the spawner starts.
struct BankOpenWanted {};

// The front doors open as the door point does when the player uses it.
struct FrontDoorsOpenWanted {};

// Switch off the interaction points on this object and its children.
struct InteractionPointsOff {
    GameObject* under = nullptr;
};

// The ATM desk opened: the carried cash counts bundles toward the ATM from zero.
struct AtmDeskUnlocked {};

// The onboarding wants the player to carry vault cash to the ATM.
struct AtmCashPickWanted {};

// Whether the player is on the way to the ATM with vault cash; the carried-cash holder answers.
struct AtmCashPickAsked {
    bool* wanted = nullptr;
};

// A desk's cashier was hired (the hiring popup refreshes and closes).
struct CashierHired {
    int department = 0;
};

// The player sat at the reception (the hiring popup opens).
struct ReceptionSeated {};

// Which desk the hiring registry keeps for a department; the registry sets `desk` and
// `answered`. Nobody answering means there is no registry in this bank.
struct HiredDeskAsked {
    int department = 0;
    GameObject** desk = nullptr;
    bool* answered = nullptr;
};

// Whether the bank admits customers now; the customers' spawner answers through `admitted`.
struct CustomersAdmittedAsked {
    bool* admitted = nullptr;
};

// The spawner's pause between customers changes (the desks were all opened).
struct CustomerPaceSet {
    float spawnInterval = 0.0f;
};

// The full-screen fader runs an action (0 in, 1 out, 2 in and out, 3 out and in).
struct FadeWanted {
    int action = 0;
};

// The settings panel opens or closes; whoever owns it sets `found`.
struct SettingsPanelWanted {
    bool shown = true;
    bool* found = nullptr;
};

}  // namespace vk
