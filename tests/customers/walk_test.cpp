// Customers walk the baked navigation mesh: in through the front door to the token machine,
// on to their spot and out to the exit, from every spawn point to every desk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"

namespace vk::customers_test {
namespace {

// The south wall of the hall with its doorway, as hall.json builds them.
constexpr float kSouthWallZ = -15.0f;
constexpr float kDoorHalfWidth = 2.0f;
constexpr double kLegTime = 60.0;

struct Trail {
    bool reachedToken = false;
    bool badPath = false;
    bool throughWall = false;
    bool seen = false;
    float highest = 0.0f;
    Vec3 last{0.0f};

    void Note(const CustomerAI& c, const Vec3& token) {
        const Vec3 p = c.transform().position();
        highest = std::max(highest, std::abs(p.y));
        if (seen && (last.z - kSouthWallZ) * (p.z - kSouthWallZ) <= 0.0f &&
            std::abs(p.x) > kDoorHalfWidth) {
            throughWall = true;
        }
        last = p;
        seen = true;
        if (FlatDistance(p, token) < CustomerAI::kArriveDistance) reachedToken = true;
        const NavMeshAgent& a = *c.Agent();
        if (!a.pathPending() && a.hasPath() && a.pathStatus() != NavPathStatus::PathComplete)
            badPath = true;
    }
};

using Walk = CustomerBank;

// One customer for every desk from each spawn point in turn (all six at once, so the day's
// clock does not close the bank on the test).
TEST_F(Walk, EveryCustomerWalksInThroughTheDoorToItsSpotAndOutToTheExit) {
    Load();
    const Vec3 token = manager().TokenPoint->transform().position();
    for (int point = 0; point < static_cast<int>(manager().spawnPoints.size()); ++point) {
        SCOPED_TRACE("spawn point " + std::to_string(point));
        std::vector<std::uint64_t> ids;
        std::vector<Trail> trails(std::size(kCustomerDepartments));
        for (Countertype d : kCustomerDepartments) {
            CustomerAI& c = SpawnFor(d, point);
            ASSERT_TRUE(c.Agent()->isOnNavMesh());
            ids.push_back(c.gameObject().id());
        }
        auto follow = [&](const std::function<bool(CustomerAI*)>& arrived) {
            return RunUntil(
                [&] {
                    bool all = true;
                    for (std::size_t i = 0; i < ids.size(); ++i) {
                        CustomerAI* c = Find(ids[i]);
                        if (c) trails[i].Note(*c, token);
                        all = all && arrived(c);
                    }
                    return all;
                },
                kLegTime);
        };
        ASSERT_TRUE(follow([](CustomerAI* c) {
            return c && c->currentState == CustomerState::Billing;
        })) << "not everyone reached a spot";
        for (Countertype d : kCustomerDepartments) EXPECT_EQ(manager().QueueOf(d)->size(), 1u);
        // Served: each leaves its queue and walks out.
        for (Countertype d : kCustomerDepartments)
            manager().Dequeue(d)->currentState = CustomerState::Returning;
        EXPECT_TRUE(follow([](CustomerAI* c) { return c == nullptr; })) << "not everyone left";
        for (std::size_t i = 0; i < trails.size(); ++i) {
            SCOPED_TRACE(DepartmentName(kCustomerDepartments[i]));
            EXPECT_TRUE(trails[i].reachedToken);
            EXPECT_FALSE(trails[i].badPath);
            EXPECT_FALSE(trails[i].throughWall);
            EXPECT_LT(trails[i].highest, 0.2f) << "left the floor";
        }
    }
    EXPECT_EQ(watch.created(), watch.destroyed());
    EXPECT_EQ(watch.turnedAway(), 0);
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

}  // namespace
}  // namespace vk::customers_test
