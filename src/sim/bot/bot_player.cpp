/*
 * Runs the bot around each engine frame and holds the small queries its tasks are built from.
 * BeforeFrame clears the stick and mouse axes, starts play afresh on a new scene, and otherwise
 * ticks the running task, which sets the input for the coming frame. AfterFrame compares the
 * customer queues with those of the frame before to count who was served. Both rely on scene_ and
 * loads_ to tell whether the remembered pointers and ids still belong to the current bank. The
 * frame count, at 60 to the second, is the clock for rests.
 */
#include "sim/bot/bot_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/level_bar_handling.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/desk_departments.h"
#include "customers/interactable.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_report.h"
#include "sim/lib/button_actions.h"
#include "sim/lib/sim_host.h"

namespace vk {
namespace {

static_assert(kBotDepartments == kCustomerDepartments.size(),
              "the report has a column per customer department");

// Gives -1 for a department outside the list. AfterFrame can use the result as an index because
// queued_ is filled from that same list.
int DepartmentIndex(Countertype d) {
    for (std::size_t i = 0; i < kCustomerDepartments.size(); ++i) {
        if (kCustomerDepartments[i] == d) return static_cast<int>(i);
    }
    return -1;
}

// The first step past the guided ones.
constexpr int kOnboardingOver = 21;

// The drawers the rack names; others are found among the scene's counters.
constexpr std::pair<Countertype, Counter * RackManager::*> kRackCounters[] = {
    {Countertype::Deposit, &RackManager::Deposit_Counter},
    {Countertype::WithDraw, &RackManager::Withdrawal_Counter},
    {Countertype::GiveLoan, &RackManager::Loan_Counter},
    {Countertype::LoanRecovery, &RackManager::LoanRec_Counter},
    {Countertype::BillPay, &RackManager::BillsCounter},
    {Countertype::BankVault, &RackManager::Vault}};

}  // namespace

BotPlayer::BotPlayer(SimHost& host) : host_(host) {
    // A developer's window into a bot that gets stuck: each change of what it does.
    const char* trace = std::getenv("VK_BOT_TRACE");
    // Unset, empty and "0" all leave tracing off; any other value turns it on.
    trace_ = trace && *trace && std::string(trace) != "0";
}

BotPlayer::~BotPlayer() {
    ticker_.Drop();
}

// Needs a loaded scene: BeforeFrame and AfterFrame return early without one, before anything
// reaches this.
Scene& BotPlayer::scene() const {
    return *host_.scene();
}

Input& BotPlayer::input() const {
    return host_.engine().input();
}

// The axes go back to zero first, so a push lasts only as long as a task renews it through Steer.
// A finished root task is started again just like one cut off by a scene load.
void BotPlayer::BeforeFrame() {
    if (!host_.scene()) return;
    Input& in = input();
    in.SetAxis("Horizontal", 0.0f);
    in.SetAxis("Vertical", 0.0f);
    in.SetAxis("Mouse X", 0.0f);
    in.SetAxis("Mouse Y", 0.0f);
    const int loads = host_.engine().scenes().loadCount();
    // A scene loaded since the last frame (a restart) is a new bank to play from the start.
    if (host_.scene() != scene_ || loads != loads_ || root_.done()) {
        // The ticker lets go of the old task before that task is replaced, and parts_ is found
        // before Play starts, since the tasks read it.
        ticker_.Drop();
        root_ = BotTask();
        scene_ = host_.scene();
        loads_ = loads;
        parts_ = BotParts::Find(*scene_);
        queued_.clear();
        restUntil_.clear();
        drawerBlocked_.clear();
        seenRobberies_ = 0;
        seenStolen_ = 0;
        // A walk cut off by the reset never reaches its own release of the sprint button, so it is
        // let go here.
        if (sprinting_) {
            in.SetButton("Sprint", false);
            sprinting_ = false;
        }
        root_ = Play();
        root_.Start();
        // The frame that starts Play neither advances frame_ nor ticks.
        return;
    }
    ++frame_;
    // stepSince_ holds the frame at which the current onboarding step was first seen.
    if (Step() != stepSeen_) {
        stepSeen_ = Step();
        stepSince_ = frame_;
    }
    ticker_.Tick();
    if (trace_ && doing_ != traced_) {
        traced_ = doing_;
        const Vec3 at = PlayerPosition();
        std::fprintf(stderr, "[bot %lld] %s (step %d, at %.2f %.2f)\n",
                     static_cast<long long>(frame_), doing_.c_str(), Step(), at.x, at.z);
    }
}

// A customer who was in a queue last frame and is in none now has left it; the state then tells
// whether that counts as served. If the scene changed during the frame, the stored ids belong to
// the old bank and nothing is compared.
void BotPlayer::AfterFrame() {
    if (!host_.scene() || host_.scene() != scene_) return;
    WatchRobberies();
    auto* manager = scene().Instance<CustomerManager>();
    if (!manager) return;
    // Kept from frame to frame for its room: this runs after every frame.
    std::vector<std::pair<std::uint64_t, Countertype>>& now = queuedNow_;
    now.clear();
    for (Countertype d : kCustomerDepartments) {
        if (const CustomerManager::Queue* q = manager->QueueOf(d)) {
            for (const CustomerAI* c : *q) {
                if (c) now.emplace_back(c->gameObject().id(), d);
            }
        }
    }
    // By id; a customer in two queues counts under the later one.
    std::stable_sort(now.begin(), now.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Going backwards keeps the last entry of each id and packs the kept ones at the end. From
    // (5,A) (7,A) (7,B) the tail becomes (5,A) (7,B), and base() marks where it begins, so the
    // erase drops what lies in front. The stable sort is what keeps A before B.
    auto last = std::unique(now.rbegin(), now.rend(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    now.erase(now.begin(), last.base());
    // The binary search depends on `now` still being sorted by id.
    auto inQueueNow = [&now](std::uint64_t id) {
        auto it = std::lower_bound(now.begin(), now.end(), id,
                                   [](const auto& e, std::uint64_t v) { return e.first < v; });
        return it != now.end() && it->first == id;
    };
    for (const auto& [id, d] : queued_) {
        if (inQueueNow(id)) continue;
        GameObject* o = scene().FindById(id);
        const CustomerAI* c = o && !o->IsDestroyed() ? o->GetComponent<CustomerAI>() : nullptr;
        // A customer already gone from the scene can't be asked for its state and is not counted.
        if (!c) continue;
        // Left its queue on its way home: served (the bot never clears the queues).
        if (c->currentState == CustomerState::Returning ||
            c->currentState == CustomerState::Finished) {
            ++served_[static_cast<std::size_t>(DepartmentIndex(d))];
        }
    }
    // This frame's list becomes the next comparison's baseline, and the old one's storage is
    // reused by queuedNow_.
    std::swap(queued_, now);
}

// Null from a scene load until the next BeforeFrame, because parts_ may still point into the scene
// before it.
const BotParts* BotPlayer::parts() const {
    if (!host_.scene() || host_.scene() != scene_) return nullptr;
    if (host_.engine().scenes().loadCount() != loads_) return nullptr;
    return &parts_;
}

GameManager* BotPlayer::gm() const {
    return scene().Instance<GameManager>();
}

// For a department the rack names, the rack's field is the answer even when it is null; the
// scene's counters are searched only for other departments or when there is no rack.
Counter* BotPlayer::DeskCounter(Countertype department) const {
    if (auto* rack = scene().Instance<RackManager>()) {
        for (const auto& [d, field] : kRackCounters) {
            if (d == department) return rack->*field;
        }
    }
    for (Counter* c : parts_.counters) {
        if (c->Department == department) return c;
    }
    return nullptr;
}

Counter* BotPlayer::Vault() const {
    return DeskCounter(Countertype::BankVault);
}

namespace {

// Looks at direct children only and takes the first match.
GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
    for (Transform* t : parent.transform().children()) {
        if (t->gameObject().name == name) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

GameObject* BotPlayer::SeatOf(const Counter& desk) const {
    // The desk's interaction point is the child that carries an Interactable.
    for (Transform* t : desk.gameObject().transform().children()) {
        if (t->gameObject().GetComponent<Interactable>()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* BotPlayer::TrayOf(const Counter& desk) const {
    return ChildNamed(desk.gameObject(), "CashTray");
}

int BotPlayer::Level() const {
    return parts_.levels ? parts_.levels->currentLevel : 1;
}

// Without a tracker the step is 0, so SavingForOnboarding holds.
int BotPlayer::Step() const {
    auto* tracker = scene().Instance<storePurchase>();
    return tracker ? tracker->OnBoardingNumber : 0;
}

bool BotPlayer::SavingForOnboarding() const {
    return Step() < kOnboardingOver;
}

std::int64_t BotPlayer::Cash() const {
    auto* score = scene().Instance<ScoreManager>();
    return score ? score->MoneyHeld() : 0;
}

bool BotPlayer::Seated() const {
    const GameManager* g = gm();
    return g && g->InSitState;
}

bool BotPlayer::Shown(const GameObject* o) const {
    return o && !o->IsDestroyed() && o->activeInHierarchy();
}

// WhyNotPressable yields a reason when something stands in the way, so an empty answer means the
// button can be pressed.
bool BotPlayer::Pressable(const Button* b) const {
    return b && !WhyNotPressable(*b);
}

Button* BotPlayer::ButtonOf(GameObject* o) const {
    return o ? o->GetComponent<Button>() : nullptr;
}

bool BotPlayer::Click(Button* b) {
    if (!b) return false;
    std::string error;
    if (ClickButton(*b, error)) return true;
    Note("a press failed: " + error);
    return false;
}

// Collects the pressable buttons under a shown panel. The order of `names` is the order of
// preference: an earlier name wins even if a later one was found first. With no names, the first
// button found is taken.
Button* BotPlayer::PanelButton(GameObject* panel, std::initializer_list<const char*> names) const {
    if (!Shown(panel)) return nullptr;
    std::vector<Button*> all;
    std::vector<const GameObject*> todo{panel};
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        // Taking from the back visits the last child's branch first: with children A and B, the
        // buttons under B are collected before those under A.
        todo.pop_back();
        if (Button* b = o->GetComponent<Button>(); b && Pressable(b)) all.push_back(b);
        for (Transform* t : o->transform().children()) todo.push_back(&t->gameObject());
    }
    if (names.size() == 0) return all.empty() ? nullptr : all.front();
    for (const char* name : names) {
        for (Button* b : all) {
            if (b->gameObject().name == name) return b;
        }
    }
    return nullptr;
}

// Null when there is no game manager or the department's row names no such button.
Button* BotPlayer::NextCustomerButton(Countertype department) const {
    const GameManager* g = gm();
    const DeskRow& row = DeskOf(department);
    return g && row.next ? g->*row.next : nullptr;
}

Button* BotPlayer::DrawerButton(Countertype department) const {
    const GameManager* g = gm();
    const DeskRow& row = DeskOf(department);
    return g && row.drawerButton ? g->*row.drawerButton : nullptr;
}

GameObject* BotPlayer::PointFor(int t) const {
    for (Interactable* i : parts_.points) {
        if (static_cast<int>(i->SelectTask) == t) return &i->gameObject();
    }
    return nullptr;
}

// `what` serves only as a key and is never read through; FollowOnboarding passes the address of a
// member, for example.
bool BotPlayer::Resting(const void* what) const {
    auto it = restUntil_.find(what);
    return it != restUntil_.end() && it->second > frame_;
}

// Sixty frames make a second: 20 seconds from frame 300 last until 1500, so frame 1499 still rests
// and 1500 does not. A new rest replaces the old one, even a longer one.
void BotPlayer::Rest(const void* what, float seconds) {
    restUntil_[what] = frame_ + static_cast<std::int64_t>(seconds * 60.0f);
}

void BotPlayer::Note(const std::string& text) {
    if (trace_)
        std::fprintf(stderr, "[bot %lld] note: %s\n", static_cast<long long>(frame_), text.c_str());
    // The same text is kept once however often it comes up, while the trace above prints each
    // time.
    if (noted_.insert(text).second) notes_.push_back(text);
}

}  // namespace vk
