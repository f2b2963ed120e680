#include <gtest/gtest.h>

#include "core_fixture.h"

namespace vk {
namespace {

struct Marker : Component {
    VK_COMPONENT(Marker)
  public:
    static void Reflect(TypeBuilder<Marker>&) {}
};

struct FindKindTest : ::testing::Test, test::CoreFixture {};

// The lookup remembers its answer; each case changes the scene between two lookups and
// checks that the answer follows.
TEST_F(FindKindTest, TheRememberedFirstFollowsComponentsComingAndGoing) {
    const TypeInfo& kind = TypeOf<Marker>();
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), nullptr);

    GameObject& a = scene.CreateObject("A");
    Marker& first = a.AddComponent<Marker>();
    scene.Awaken(a);
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &first) << "a miss is not remembered forever";

    GameObject& b = scene.CreateObject("B");
    Marker& second = b.AddComponent<Marker>();
    scene.Awaken(b);
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &first) << "the first one stays first";

    a.SetActive(false);
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &first) << "inactive ones count";

    scene.Destroy(a);
    Step();
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &second) << "a destroyed one is passed over";

    scene.Destroy(b);
    Step();
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), nullptr);

    // The remembered one goes in the same frame as a new one comes; the new one's memory may
    // be the old one's.
    GameObject& c = scene.CreateObject("C");
    Marker& third = c.AddComponent<Marker>();
    scene.Awaken(c);
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &third);
    scene.Destroy(c);
    GameObject& d = scene.CreateObject("D");
    Marker& fourth = d.AddComponent<Marker>();
    scene.Awaken(d);
    Step();
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &fourth) << "a new one after the first went";

    GameObject& e = scene.CreateObject("E");
    Marker& fifth = e.AddComponent<Marker>();
    scene.Awaken(e);
    scene.Destroy(fourth);
    Step();
    EXPECT_EQ(scene.FindFirstComponentOfKind(kind), &fifth) << "the component alone destroyed";
}

}  // namespace
}  // namespace vk
