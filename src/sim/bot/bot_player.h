#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cash/departments.h"
#include "platform/core/space.h"
#include "sim/bot/bot_parts.h"
#include "sim/bot/bot_task.h"

namespace vk {

class Atm;
class Button;
class CashToGoldConversion;
class Cleaning;
class Counter;
class CustomerAI;
class GameManager;
class GameObject;
class Input;
class Scene;
class SimHost;

// A player made of code. Between two frames it looks at the bank as a player sees it (texts,
// shown buttons, what the look ray holds, where customers stand) and answers with the
// player's own controls: the stick and look axes, the action button, the pick and drop
// buttons, taps on customers, the terminal's keys and the panels' buttons. The navigation
// mesh serves only to plan its walks.
class BotPlayer {
  public:
    explicit BotPlayer(SimHost& host);
    ~BotPlayer();
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // Decides this frame's input; the caller then steps one frame and calls AfterFrame.
    void BeforeFrame();
    void AfterFrame();

    // Customers who left their desk served, per department (Deposit ... BillPay, Investment).
    const std::array<int, 6>& served() const { return served_; }
    // Dirty spots the bot swept; robberies seen and what the thieves took.
    int swept() const { return swept_; }
    int robberies() const { return robberies_; }
    int stolen() const { return stolen_; }
    // What the bot could not do as a player would, or did in a missing part's place.
    const std::vector<std::string>& notes() const { return notes_; }
    // What it is doing, for a stuck run's message.
    const std::string& doing() const { return doing_; }
    // The bank's fixed parts, as found in the scene the bot plays; nullptr once another scene
    // has been loaded and the bot has not seen it yet.
    const BotParts* parts() const;

  private:
    // ---- The play (bot_plays.cpp) ----
    BotTask Play();
    BotTask Onboard();
    BotTask DayEnd();
    BotTask Work();
    BotTask Dismiss();
    BotTask MeetVisitor();

    // ---- Seats and the terminal (bot_serve.cpp) ----
    BotTask Sit(Countertype department);
    BotTask Serve(Countertype department);
    BotTask ServeOne(Countertype department);
    BotTask Type(const std::string& digits);
    BotTask Stand();

    // ---- Carrying cash (bot_carry.cpp) ----
    BotTask Carry(Counter& from, Counter& to, int amount);
    BotTask Hold(GameObject* buttonObject, Counter& at, bool pick, int bundles);
    // The carried stack to the vault by the delivery video, where the button is offered.
    BotTask Deliver();

    // ---- Growing the bank (bot_grow.cpp) ----
    BotTask Unlock(Counter& desk);
    BotTask Hire(Counter& desk);
    BotTask BuyTicketMachine();
    BotTask OpenBank();
    BotTask ScanIn();

    // ---- Cash beyond the desks (bot_cash.cpp) ----
    BotTask OnboardCash();  // the onboarding's carries to the withdrawal desk and the ATM
    BotTask BeyondDesks();  // the generated-cash table, gold bars, the ATM's balance
    BotTask BuyGoldBar();
    BotTask FillAtm();
    CashToGoldConversion* GoldStation() const;

    // ---- The shop's cash video (bot_shop.cpp) ----
    // What the current guided step asks the vault for; 0 when it asks for nothing.
    std::int64_t CashTheStepNeeds() const;
    BotTask WatchForCash();
    Atm* Machine() const;

    // ---- Dirt, hires and robberies (bot_staff.cpp) ----
    BotTask Chores();
    BotTask SweepSpots(bool onboarding);
    BotTask SweepSpot(Cleaning& spot);
    BotTask HireCleaner();
    BotTask HireGuards();
    bool RobberyUnderWay() const;
    // Customers wait at a desk the player serves (dirt can wait for them).
    bool CustomersWaiting() const;
    // Thieves could come today (a robbery day, a full vault, none yet, no guards).
    bool RobberyBait() const;
    void WatchRobberies();

    // ---- Moving and looking (bot_motion.cpp) ----
    BotTask WalkTo(Vec3 goal, float within);
    BotTask LookAt(GameObject& target, int frames);
    BotTask Approach(GameObject& target);
    // Approach and press the action button on it.
    BotTask Use(GameObject& target);
    BotTask Wait(float seconds);
    BotTask WaitUntil(std::function<bool()> done, float seconds);
    void Steer(float yaw, float pitch, float forward);
    bool Looking(const GameObject& target) const;
    Vec3 PlayerPosition() const;
    std::vector<Vec3> Plan(Vec3 goal) const;
    std::vector<Vec3> PlanFrom(Vec3 from, Vec3 goal) const;
    // A point round the people in the way of a player stuck at `at` walking toward `heading`,
    // on the side that is clear; none when nobody is in the way.
    std::optional<Vec3> DetourAround(Vec3 at, Vec3 heading) const;
    bool StandPoint(const GameObject& target, int attempt, Vec3& out) const;
    // The places on the mesh round one aim point, nearer rings first: they change only with
    // the point (or another mesh), so each target's are found once.
    static constexpr int kStandRings = 3;
    static constexpr int kStandAngles = 16;
    static constexpr std::array<float, kStandRings> kStandRadii{0.9f, 1.3f, 1.7f};
    static Vec3 StandWant(Vec3 point, int ring, int k);
    struct StandRing {
        const void* mesh = nullptr;
        Vec3 point{0.0f};
        std::array<std::optional<Vec3>, kStandRings * kStandAngles> snapped;
    };
    const StandRing& StandRingOf(const GameObject& target, Vec3 point) const;

    // ---- Seeing (bot_player.cpp) ----
    Scene& scene() const;
    Input& input() const;
    GameManager* gm() const;
    Counter* DeskCounter(Countertype department) const;
    Counter* Vault() const;
    GameObject* SeatOf(const Counter& desk) const;
    GameObject* TrayOf(const Counter& desk) const;
    int Level() const;
    int Step() const;
    // The guided steps still ask for cash (six bundles, a cashier, a gold bar): nothing else is
    // bought before they are done.
    bool SavingForOnboarding() const;
    // The cash total in whole dollars, as its holder reports it (never a stray float).
    std::int64_t Cash() const;
    bool Seated() const;
    bool Shown(const GameObject* o) const;
    bool Pressable(const Button* b) const;
    // A click through the button's own pressable test; false (and a note) when it refuses.
    bool Click(Button* b);
    Button* ButtonOf(GameObject* o) const;
    // The first pressable button under `panel` whose object has one of `names` (in that
    // order of preference); with no names, any pressable button.
    Button* PanelButton(GameObject* panel, std::initializer_list<const char*> names) const;
    Button* NextCustomerButton(Countertype department) const;
    Button* DrawerButton(Countertype department) const;
    void Note(const std::string& text);
    // The interaction point doing `task` (an Interactable's SelectTask), or nullptr.
    GameObject* PointFor(int task) const;
    // Something that failed is left alone for a while, so one blocked step cannot starve the
    // rest of the play.
    bool Resting(const void* what) const;
    void Rest(const void* what, float seconds);
    BotTicker::Awaiter Frame() { return ticker_.NextFrame(); }

    SimHost& host_;
    BotTicker ticker_;
    BotTask root_;
    Scene* scene_ = nullptr;
    BotParts parts_;
    int loads_ = -1;
    bool sprinting_ = false;
    // Every other carry to the vault goes by the delivery video, so both ways get played.
    int vaultCarries_ = 0;
    std::string doing_;
    std::array<int, 6> served_{};
    std::vector<std::string> notes_;
    int visitorsMet_ = 0;
    std::set<std::uint64_t> visitorsDeclined_;
    std::set<std::string> noted_;
    // Customers seen at a desk, to count those who leave it served.
    // Customers seen in a queue last frame, by object id (a customer may be gone since).
    std::vector<std::pair<std::uint64_t, Countertype>> queued_;  // by id
    std::vector<std::pair<std::uint64_t, Countertype>> queuedNow_;
    std::unordered_map<const void*, std::int64_t> restUntil_;
    mutable std::unordered_map<std::uint64_t, StandRing> standRings_;  // by target object id
    // Desks whose drawer refused the customer in front: they are emptied (or filled) next.
    std::set<const Counter*> drawerBlocked_;
    int swept_ = 0;
    int robberies_ = 0;
    int stolen_ = 0;
    int seenRobberies_ = 0;
    int seenStolen_ = 0;
    std::int64_t frame_ = 0;
    // The frame the current onboarding step was first seen.
    std::int64_t stepSince_ = 0;
    int stepSeen_ = -1;
    std::int64_t timeUpFrame_ = -1;
    bool trace_ = false;
    std::string traced_;
};

}  // namespace vk
