/*
 * Runs the whole game for the customer tests and checks the queues after each frame.
 * CustomerBank::Load prepares a new game's store, starts it and lets it settle; the other methods
 * then find desks, make customers and pass time. RunUntil advances one frame at a time and hands
 * the scene to CustomerWatch::Observe, which compares it with the frame before and collects faults
 * for the tests to read. Time should therefore pass through RunUntil or Run, as frames run in
 * another way are not observed.
 */
#include "customers/customer_bank.h"

#include <algorithm>
#include <cmath>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "sim/lib/scenario_numbers.h"

namespace vk::customers_test {

namespace {

// Bought desks and the flags that keep the onboarding out of the way.
const char* const kAllDeskKeys[] = {"Unlock_W", "Unlock_L", "Unlock_LR", "Unlock_B", "Unlock_I"};
const char* const kSettledKeys[] = {
    "StartAmount", "FirstTime", "actionBTNonboard", "Clean",
    "AgainDeal",   "Scanner",   "FirstAmount",      "FirstTimeleaveOnboarding"};
constexpr int kOnboardingDone = 21;
constexpr double kSettleTime = 2.1;

// A customer is destroyed once its path to the exit is shorter than this.
constexpr float kExitReach = CustomerAI::kArriveDistance + 0.05f;

// The states in which a customer must hold a place in a queue. Observe uses this both ways: a
// queued customer must be in one of them, and a customer in one of them must be queued.
bool Queued(CustomerState s) {
    return s == CustomerState::Rotation || s == CustomerState::Billing ||
           s == CustomerState::GiveMoney;
}

}  // namespace

std::string DepartmentName(Countertype d) {
    return CountertypeName(d);
}

// Leaves out the height, so a difference in y between a customer and the exit marker does not
// count.
float FlatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// --- CustomerWatch -------------------------------------------------------------------------

void CustomerWatch::Fault(const std::string& what) {
    // Keeps the first 20 faults and drops the rest, since one broken rule tends to repeat in every
    // later frame and the earliest entries show where it began.
    if (faults_.size() < 20) faults_.push_back("frame " + std::to_string(frame_) + ": " + what);
}

// Works in three passes: the queues are checked and their members counted, the living customers
// are compared with those counts, and the customers missing since the last call are examined. The
// passes share the object id as key, so no pointer to a customer is kept from one frame to the
// next.
void CustomerWatch::Observe(Scene& scene, const CustomerManager& manager) {
    ++frame_;
    std::unordered_map<std::uint64_t, int> queueOf;  // object id -> number of queues holding it
    for (Countertype d : kCustomerDepartments) {
        const CustomerManager::Queue& q = *manager.QueueOf(d);
        const int size = static_cast<int>(q.size());
        longestQueue_ = std::max(longestQueue_, size);
        if (size > manager.CapacityOf(d)) {
            Fault(DepartmentName(d) + " queue holds " + std::to_string(size) + " of " +
                  std::to_string(manager.CapacityOf(d)));
        }
        for (int i = 0; i < size; ++i) {
            const CustomerAI* c = q[static_cast<std::size_t>(i)];
            // Skipped after the report, because the checks below would read the customer's fields.
            if (!c || c->IsDestroyed()) {
                Fault(DepartmentName(d) + " queue holds a destroyed customer");
                continue;
            }
            const std::string who =
                c->gameObject().name + "#" + std::to_string(c->gameObject().id());
            // Counts places rather than queues, so a customer standing twice in the same queue
            // also reaches 2 and is reported.
            ++queueOf[c->gameObject().id()];
            if (c->Department() != d) Fault(who + " waits in the wrong queue " + DepartmentName(d));
            // A customer's own spot index must equal its place in the queue. When the front one
            // leaves, those behind must move up in both, or they would walk to the wrong spot.
            if (c->SpotIndex() != i) {
                Fault(who + " has spot " + std::to_string(c->SpotIndex()) + " at place " +
                      std::to_string(i) + " of the " + DepartmentName(d) + " queue");
            }
            if (!Queued(c->currentState)) {
                Fault(who + " is queued in state " +
                      std::to_string(static_cast<int>(c->currentState)));
            }
        }
    }

    std::unordered_map<std::uint64_t, Seen> now;
    for (CustomerAI* c : scene.FindObjectsOfType<CustomerAI>(true)) {
        const std::uint64_t id = c->gameObject().id();
        const auto held = queueOf.find(id);
        const int queues = held == queueOf.end() ? 0 : held->second;
        if (queues > 1)
            Fault(c->gameObject().name + " is in " + std::to_string(queues) + " queues");
        if (queues == 0 && Queued(c->currentState)) {
            Fault(c->gameObject().name + " waits in state " +
                  std::to_string(static_cast<int>(c->currentState)) + " but holds no place");
        }
        Seen s;
        s.position = c->transform().position();
        s.state = c->currentState;
        auto before = alive_.find(id);
        if (before == alive_.end()) {
            // An id not seen in the frame before counts as a new customer.
            ++created_;
        } else {
            // Carried over from frame to frame, so a customer that once held a place is still
            // known as such when it leaves.
            s.everQueued = before->second.everQueued;
        }
        s.everQueued = s.everQueued || queues > 0;
        now.emplace(id, s);
    }
    // Without an Endpoint, the distances below are measured from the origin.
    const Vec3 exit = manager.Endpoint ? manager.Endpoint->transform().position() : Vec3(0.0f);
    // alive_ still holds the frame before, so an id missing from now was destroyed in between. Its
    // state and position are the last ones seen, as the object itself can no longer be asked.
    for (const auto& [id, s] : alive_) {
        if (now.contains(id)) continue;
        ++destroyed_;
        // A customer that leaves without ever having held a place found no room, or gave up before
        // it got one.
        if (!s.everQueued) ++turnedAway_;
        if (s.state != CustomerState::Finished) {
            Fault("customer #" + std::to_string(id) + " vanished in state " +
                  std::to_string(static_cast<int>(s.state)));
        }
        const float away = FlatDistance(s.position, exit);
        if (away > kExitReach) {
            Fault("customer #" + std::to_string(id) + " vanished " + std::to_string(away) +
                  " m from the exit");
        }
    }
    // Must come last, because the loop above needs the previous frame's list.
    alive_ = std::move(now);
}

// --- CustomerBank --------------------------------------------------------------------------

void CustomerBank::Load(BankSetup setup) {
    // The scene name is cleared and the store filled before Start, so the bank begins with these
    // saved values instead of running the onboarding. References taken from an earlier Load are
    // invalid afterwards, since the old game is destroyed here.
    TestGame::Options options;
    options.scene.clear();
    game_ = std::make_unique<TestGame>(options);
    MemoryStore& store = game_->store();
    for (const char* key : kSettledKeys) store.StoreInt(key, 1);
    store.StoreInt("num", kOnboardingDone);
    if (setup.allDesks) {
        for (const char* key : kAllDeskKeys) store.StoreInt(key, 1);
    }
    if (setup.opensItself) store.StoreInt("Ticket", 1);
    game_->Start();
    // Past the start of play: the counter registry has listed its desks and set the spawn
    // pace (at 1.5 and 2 s), so what a test sets afterwards stays.
    Run(kSettleTime);
}

Scene& CustomerBank::scene() {
    return game_->scene();
}

CustomerManager& CustomerBank::manager() {
    CustomerManager* m = scene().Instance<CustomerManager>();
    // Throwing ends the test with a clear message, where a null pointer would crash the whole run.
    if (!m) throw std::logic_error("the bank has no CustomerManager");
    return *m;
}

RackManager& CustomerBank::racks() {
    RackManager* r = scene().Instance<RackManager>();
    if (!r) throw std::logic_error("the bank has no RackManager");
    return *r;
}

Counter& CustomerBank::Desk(Countertype department) {
    // Returns the first match and skips empty entries. The registry lists its desks some time
    // after the start of play, so this works only once Load has let that time pass.
    for (Counter* c : racks().TotalCounters) {
        if (c && c->Department == department) return *c;
    }
    throw std::logic_error("no desk of department " + DepartmentName(department));
}

std::vector<CustomerAI*> CustomerBank::Customers() {
    return scene().FindObjectsOfType<CustomerAI>(true);
}

CustomerAI* CustomerBank::Find(std::uint64_t objectId) {
    GameObject* o = scene().FindById(objectId);
    CustomerAI* c = o ? o->GetComponent<CustomerAI>() : nullptr;
    // A destroyed customer counts as gone even if its object can still be found by id.
    return c && !c->IsDestroyed() ? c : nullptr;
}

// Makes the customer directly from the first template, not through the manager's own spawning, so
// a test decides who comes and when. An index outside the templates or spawn points throws from
// at().
CustomerAI& CustomerBank::SpawnFor(Countertype department, int spawnPoint) {
    CustomerManager& m = manager();
    const ObjectTemplate* tmpl = m.customerTemplates.at(0);
    const Transform& at = m.spawnPoints.at(static_cast<std::size_t>(spawnPoint))->transform();
    GameObject& made = scene().Instantiate(*tmpl, at.position(), at.rotation());
    CustomerAI* c = made.GetComponent<CustomerAI>();
    if (!c) throw std::logic_error("the customer template has no CustomerAI");
    // Giving it a single desk settles which department it heads for.
    c->SetItemRacks({&Desk(department).gameObject()});
    return *c;
}

// Adds standing spots until each row is long enough, then raises the limits. A row of 3 raised to
// 5 gets Spot3 and Spot4, each 1 m further along negative z than the one before. A row must have
// at least one spot to start from; a longer row keeps its spots but takes the given capacity.
void CustomerBank::RaiseCapacities(int capacity) {
    CustomerManager& m = manager();
    for (Countertype d : kCustomerDepartments) {
        std::vector<GameObject*>* row = &m.spotRows[d];
        const Transform& last = row->back()->transform();
        Transform* parent = last.parent();
        while (static_cast<int>(row->size()) < capacity) {
            const int k = static_cast<int>(row->size());
            GameObject& spot = scene().Spawn("Spot" + std::to_string(k), parent);
            spot.transform().SetPosition(row->back()->transform().position() - Vec3(0, 0, 1.0f));
            row->push_back(&spot);
        }
    }
    for (Countertype d : kCustomerDepartments) m.capacities[d] = capacity;
}

void CustomerBank::SwitchTapHandler(CustomerAI& customer, bool on) {
    DealWith* tap = customer.GetComponent<DealWith>();
    // In a helper, ASSERT leaves only the helper: the test is marked as failed but carries on with
    // its next line.
    ASSERT_NE(tap, nullptr) << "the customer has no tap handler";
    tap->SetEnabled(on);
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last frame, so a change in that frame still counts. A false result means the time
// ran out.
bool CustomerBank::RunUntil(const std::function<bool()>& done, double seconds) {
    const std::int64_t frames = FramesForSeconds(seconds);
    for (std::int64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        game_->Frames(1);
        watch.Observe(scene(), manager());
    }
    return done();
}

void CustomerBank::Run(double seconds) {
    // The condition never holds, so all the frames run, each one observed, and the result has no
    // meaning here.
    RunUntil([] { return false; }, seconds);
}

}  // namespace vk::customers_test
