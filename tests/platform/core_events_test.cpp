/*
 * Checks the scene's event channel: Publish calls the subscribers of the event's own type, in the
 * order they subscribed. A Listener ties its subscription to itself, while the tests subscribe
 * with a null owner when no component is involved. What is delivered lands in the fixture's list,
 * so one comparison checks both order and content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

namespace vk {
namespace {

struct Served {
    int amount;
};
struct DayEnded {};

struct Listener : Component {
    VK_COMPONENT(Listener)
  public:
    std::vector<std::string>* heard = nullptr;
    std::string name;
    void Listen() {
        // The owner passed here is what ends the subscription once the component is destroyed. The
        // callback reads name and heard at delivery, so both must be set before the first Publish.
        scene().events().Subscribe<Served>(this, [this](const Served& e) {
            heard->push_back(name + ":" + std::to_string(e.amount));
        });
    }
    static void Reflect(TypeBuilder<Listener>&) {}
};

struct EventsTest : ::testing::Test, test::CoreFixture {
    std::vector<std::string> heard;
    Listener& Make(const std::string& name) {
        GameObject& o = scene.Spawn(name);
        Listener& l = o.AddComponent<Listener>();
        l.heard = &heard;
        l.name = name;
        l.Listen();
        return l;
    }
};

TEST_F(EventsTest, DeliversInSubscriptionOrderOnlyToItsOwnType) {
    Make("b");
    Make("a");
    scene.events().Subscribe<DayEnded>(nullptr, [&](const DayEnded&) { heard.push_back("day"); });
    scene.events().Publish(Served{500});
    scene.events().Publish(DayEnded{});
    EXPECT_EQ(heard, (std::vector<std::string>{"b:500", "a:500", "day"}));
    EXPECT_EQ(scene.events().SubscriberCount<Served>(), 2u);
}

TEST_F(EventsTest, ADestroyedSubscriberIsNeverCalled) {
    Listener& gone = Make("gone");
    Make("kept");
    scene.events().Publish(Served{1});
    scene.Destroy(gone.gameObject());  // like every destruction, done at the end of the frame
    Step();
    scene.events().Publish(Served{2});
    EXPECT_EQ(heard, (std::vector<std::string>{"gone:1", "kept:1", "kept:2"}));
    EXPECT_EQ(scene.events().SubscriberCount<Served>(), 1u);
}

TEST_F(EventsTest, SubscribingOrLeavingDuringDeliveryIsSafe) {
    // Declared ahead of the call and captured by reference, because the id exists only once
    // Subscribe has returned.
    std::size_t self = 0;
    self = scene.events().Subscribe<Served>(nullptr, [&](const Served& e) {
        heard.push_back("once:" + std::to_string(e.amount));
        scene.events().Unsubscribe(self);
        scene.events().Subscribe<Served>(
            nullptr, [&](const Served& s) { heard.push_back("late:" + std::to_string(s.amount)); });
    });
    scene.events().Publish(Served{1});
    scene.events().Publish(Served{2});
    // The first event reaches only the original callback, as one added during delivery waits for
    // the next Publish. The second finds the original gone and reaches only the new one.
    EXPECT_EQ(heard, (std::vector<std::string>{"once:1", "late:2"}));
}

TEST_F(EventsTest, PublishingWithNoSubscriberDoesNothing) {
    scene.events().Publish(DayEnded{});
    EXPECT_EQ(scene.events().SubscriberCount<DayEnded>(), 0u);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace vk
