#pragma once

// The real bank (MainScene from content/) set up for customer tests: which desks are bought,
// whether the bank opens by itself, and a watch that checks the queue rules after every frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cash/departments.h"
#include "customers/customer_state.h"
#include "platform/core/space.h"
#include "support/test_game.h"

namespace vk {
class Counter;
class CustomerAI;
class CustomerManager;
class RackManager;
class Scene;
}  // namespace vk

namespace vk::customers_test {

std::string DepartmentName(Countertype d);

// Checks, frame by frame, what must always hold of the queues, and notes every customer that
// comes and goes: a customer may only vanish at the exit, in state Finished.
class CustomerWatch {
  public:
    void Observe(Scene& scene, const CustomerManager& manager);

    int created() const { return created_; }
    int destroyed() const { return destroyed_; }
    int alive() const { return static_cast<int>(alive_.size()); }
    // Customers that left from the token machine without ever holding a place.
    int turnedAway() const { return turnedAway_; }
    // The most customers any queue held at once.
    int longestQueue() const { return longestQueue_; }
    // The first faults seen (one line each, with the frame); empty when all held.
    const std::vector<std::string>& faults() const { return faults_; }

  private:
    struct Seen {
        Vec3 position{0.0f};
        CustomerState state = CustomerState::GetToken;
        bool everQueued = false;
    };
    void Fault(const std::string& what);

    std::unordered_map<std::uint64_t, Seen> alive_;
    std::int64_t frame_ = 0;
    int created_ = 0;
    int destroyed_ = 0;
    int turnedAway_ = 0;
    int longestQueue_ = 0;
    std::vector<std::string> faults_;
};

struct BankSetup {
    // Every customer desk bought (otherwise only the deposit desk, as on a fresh save).
    bool allDesks = true;
    // The token machine bought, so the bank opens 0.3 s after play starts.
    bool opensItself = false;
};

class CustomerBank : public ::testing::Test {
  public:
    void Load(BankSetup setup = {});

    TestGame& game() { return *game_; }
    Scene& scene();
    CustomerManager& manager();
    RackManager& racks();
    Counter& Desk(Countertype department);
    std::vector<CustomerAI*> Customers();
    CustomerAI* Find(std::uint64_t objectId);

    // A customer made as the spawner makes one, at spawn point `spawnPoint`, given only the
    // desk of `department` to choose from.
    CustomerAI& SpawnFor(Countertype department, int spawnPoint = 0);
    // Adds spots behind each row so its queue can hold `capacity`, and sets the capacities.
    void RaiseCapacities(int capacity);
    // What the tap handler's serving zone does: the customer becomes tappable.
    void SwitchTapHandler(CustomerAI& customer, bool on);

    // Steps one frame at a time, watching each, until `done` holds; false on timeout.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void Run(double seconds);

    CustomerWatch watch;

  private:
    std::unique_ptr<TestGame> game_;
};

// Distance on the floor plane.
float FlatDistance(const Vec3& a, const Vec3& b);

}  // namespace vk::customers_test
