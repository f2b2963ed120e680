/*
 * Plays small scenes and compares the exact list of trigger enter and exit calls with the expected
 * one. Listener components append a line per call to a shared list, which the tests empty between
 * phases, so each comparison sees only what happened since the last. The usual course is to place
 * objects, attach listeners, move something, step the scene and take the list. Enters come from a
 * step, while switching a side off reports its exits at once. Expected lists depend on creation
 * order, because objects made earlier have lower ids and are called first.
 */
#include <algorithm>
#include <functional>
#include <utility>

#include "physics_scene.h"
#include "platform/physics/character_controller.h"

namespace vk::physics_test {
namespace {

// Writes "<id> enter <other>" and "<id> exit <other>" to a shared list.
struct TriggerLog : Component {
    VK_COMPONENT(TriggerLog)
  public:
    // Must be set before the first call arrives, since the handlers use it without a null check.
    std::vector<std::string>* out = nullptr;
    std::string id;
    std::function<void(GameObject&)> onEnter;
    void OnTriggerEnter(GameObject& other) override {
        out->push_back(id + " enter " + other.name);
        // Runs after the line is written, so whatever the hook sets off is logged below the enter
        // that caused it.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(GameObject& other) override { out->push_back(id + " exit " + other.name); }
};

struct TriggerTest : ::testing::Test, PhysicsScene {
    std::vector<std::string> events;

    // Can be used several times on one object. The listeners are then called in the order they
    // were added, which the expected lists rely on.
    TriggerLog& Listen(GameObject& o, std::string id) {
        TriggerLog& l = o.AddComponent<TriggerLog>();
        l.out = &events;
        l.id = std::move(id);
        return l;
    }
    // A trigger box at the origin and a customer capsule far away, both listening.
    std::pair<GameObject*, GameObject*> ZoneAndCustomer() {
        // Size 2 at the origin spans -1 to 1 on each axis. The zone is made before the customer,
        // so its calls come first.
        BoxCollider& zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
        zone.SetIsTrigger(true);
        Listen(zone.gameObject(), "zone");
        GameObject& customer = Capsule("Customer", {10, 0, 0}, 0.3f, 1.8f).gameObject();
        customer.tag = "Customer";
        Listen(customer, "customer");
        return {&zone.gameObject(), &customer};
    }
    // Leaves the list empty, so a second call right after gives nothing.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

// Adds the two colliders of one pairing. The test itself turns the first into a trigger, so the
// functions differ only in the shape they add.
struct Pairing {
    const char* name;
    std::function<Collider&(PhysicsScene&, GameObject&)> addTrigger;
    std::function<Collider&(PhysicsScene&, GameObject&)> addSolid;
};

TEST_F(TriggerTest, EnterAndExitEachComeOnceAsAnObjectPassesThrough) {
    const Pairing pairings[] = {
        {"box zone, capsule walker",
         [](PhysicsScene&, GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
         [](PhysicsScene&, GameObject& o) -> Collider& {
             return o.AddComponent<CapsuleCollider>();
         }},
        {"sphere zone, box walker",
         [](PhysicsScene&, GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
         [](PhysicsScene&, GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); }},
        {"capsule zone, sphere walker",
         [](PhysicsScene&, GameObject& o) -> Collider& {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetDirection(2);
             return c;
         },
         [](PhysicsScene&, GameObject& o) -> Collider& {
             return o.AddComponent<SphereCollider>();
         }},
        {"box zone, character controller walker",
         [](PhysicsScene&, GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
         [](PhysicsScene&, GameObject& o) -> Collider& {
             auto& c = o.AddComponent<CharacterController>();
             c.SetIsTrigger(true);  // does not apply to a character
             return c;
         }},
    };
    for (const Pairing& p : pairings) {
        SCOPED_TRACE(p.name);
        GameObject& zone = Place(std::string("Zone"), Vec3(0.0f));
        p.addTrigger(*this, zone).SetIsTrigger(true);
        Listen(zone, "zone");
        GameObject& walker = Place("Walker", {-5, 0, 0});
        p.addSolid(*this, walker);
        Listen(walker, "walker");
        Events seen;
        // The walk goes from x = -5 to x = 5 in steps of 0.25, with one frame at each stop, and i
        // = 20 stands at the zone's centre. Small steps give many frames of overlap in which a
        // repeated enter would show.
        for (int i = 0; i <= 40; ++i) {
            Vec3 at = walker.transform().localPosition();
            at.x = -5.0f + 0.25f * i;
            walker.transform().SetLocalPosition(at);
            Step();
            // Events are collected over the whole walk, so an extra call in whichever frame it
            // comes breaks the comparison.
            for (const std::string& e : Take()) seen.push_back(e);
        }
        const Events expected = {"zone enter Walker", "walker enter Zone", "zone exit Walker",
                                 "walker exit Zone"};
        EXPECT_EQ(seen, expected);
        // The pairings share one scene, so both objects must be gone before the next round, or the
        // next walker would meet the old zone too. The step carries out the destruction.
        scene.Destroy(zone);
        scene.Destroy(walker);
        Step();
        EXPECT_TRUE(Take().empty()) << "a pair that already ended has no more to say";
    }
}

TEST_F(TriggerTest, EnterComesInTheFrameTheOverlapBeginsAndTheOtherTagIsThere) {
    auto [zone, customer] = ZoneAndCustomer();
    // A first frame with the two apart sets the baseline: being far away is no event.
    Step();
    EXPECT_TRUE(Take().empty());
    // A second listener on the zone. It comes after the zone's first one and before the
    // customer's, as the expected list shows.
    TriggerLog& tagCheck = Listen(*zone, "tag");
    std::string tagSeen;
    tagCheck.onEnter = [&](GameObject& other) { tagSeen = other.tag; };
    customer->transform().SetLocalPosition({0.5f, 0, 0});
    EXPECT_TRUE(Take().empty()) << "nothing before the trigger phase";
    Step();
    EXPECT_EQ(Take(), (Events{"zone enter Customer", "tag enter Customer", "customer enter Zone"}));
    EXPECT_EQ(tagSeen, "Customer");
    // The pair can also be queried, and frames in which the overlap merely goes on report nothing.
    EXPECT_TRUE(world().AreTouching(*zone, *customer));
    Step(5);
    EXPECT_TRUE(Take().empty());
}

// One way of ending a pair, together with what it should cause.
struct EndCase {
    const char* name;
    bool zoneSide;  // which side goes away
    std::function<void(GameObject&)> end;
    bool immediate;                            // before the end of the frame
    // False when the object is destroyed, as its listener goes with it. True when only the
    // collider goes or something is switched off, since the listener is still there.
    bool leaverHears;                          // the side that goes away hears its own exit
    std::function<void(GameObject&)> restore;  // brings it back, or nothing when it is gone
};

TEST_F(TriggerTest, APairEndsWithOneExitWhenEitherSideIsDeactivatedDisabledOrDestroyed) {
    auto deactivate = [](GameObject& o) { o.SetActive(false); };
    auto reactivate = [](GameObject& o) { o.SetActive(true); };
    // Asking for the base type finds the box of the zone or the capsule of the customer, so one
    // function serves both sides.
    auto disable = [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); };
    auto enable = [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(true); };
    auto destroy = [](GameObject& o) { o.scene().Destroy(o); };
    auto destroyCollider = [](GameObject& o) { o.scene().Destroy(*o.GetComponent<Collider>()); };
    auto deactivateParent = [](GameObject& o) {
        o.transform().parent()->gameObject().SetActive(false);
    };
    auto reactivateParent = [](GameObject& o) {
        o.transform().parent()->gameObject().SetActive(true);
    };
    auto destroyParent = [](GameObject& o) {
        o.scene().Destroy(o.transform().parent()->gameObject());
    };
    const EndCase cases[] = {
        {"customer deactivated", false, deactivate, true, true, reactivate},
        {"zone deactivated", true, deactivate, true, true, reactivate},
        {"customer's parent deactivated", false, deactivateParent, true, true, reactivateParent},
        {"customer collider disabled", false, disable, true, true, enable},
        {"zone collider disabled", true, disable, true, true, enable},
        {"customer destroyed", false, destroy, false, false, nullptr},
        {"zone destroyed", true, destroy, false, false, nullptr},
        {"customer's parent destroyed", false, destroyParent, false, false, nullptr},
        {"customer collider destroyed", false, destroyCollider, false, true, nullptr},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto [zone, customer] = ZoneAndCustomer();
        GameObject& group = scene.Spawn("Group");
        // The parent exists for the cases that act on it. Setting the local position to zero then
        // puts the customer inside the zone.
        customer->transform().SetParent(&group.transform());
        customer->transform().SetLocalPosition(Vec3(0.0f));
        Step();
        ASSERT_EQ(Take().size(), 2u);
        GameObject& leaver = c.zoneSide ? *zone : *customer;
        // Names are copied now because the object may no longer exist when the expected lines are
        // built.
        const std::string leaverName = leaver.name;
        const std::string stayerName = c.zoneSide ? customer->name : zone->name;
        const std::string leaverId = c.zoneSide ? "zone" : "customer";
        const std::string stayerId = c.zoneSide ? "customer" : "zone";
        // Kept as ids rather than pointers for the same reason: after the case ends, an id can
        // still be looked up and simply finds nothing.
        const std::vector<std::uint64_t> ids = {zone->id(), customer->id(), group.id()};
        c.end(leaver);
        // Deactivating and disabling deliver their exits inside the call itself, so those cases
        // are checked with no step between.
        if (!c.immediate) {
            EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
            Step();
        }
        // The zone was made first, so its side is called first.
        Events expected;
        const std::string leaverExit = leaverId + " exit " + stayerName;
        const std::string stayerExit = stayerId + " exit " + leaverName;
        // When the customer is destroyed, for instance, only "zone exit Customer" is expected;
        // when it is deactivated, that line comes first and "customer exit Zone" second.
        if (c.zoneSide) {
            if (c.leaverHears) expected.push_back(leaverExit);
            expected.push_back(stayerExit);
        } else {
            expected.push_back(stayerExit);
            if (c.leaverHears) expected.push_back(leaverExit);
        }
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(world().triggerPairCount(), 0u);
        Step(3);
        EXPECT_TRUE(Take().empty()) << "exactly once";
        // Cases without a way back hold an empty function, which tests as false. Otherwise the two
        // lines are a fresh enter for each side.
        if (c.restore) {
            c.restore(leaver);
            Step();
            EXPECT_EQ(Take().size(), 2u) << "coming back is a new enter";
        }
        // Some of the objects are already gone, depending on the case, so each is looked up before
        // it is destroyed.
        for (std::uint64_t id : ids) {
            if (GameObject* o = scene.FindById(id)) scene.Destroy(*o);
        }
        Step();
        // Drops the exits of a pair that was restored, so they don't leak into the next case.
        Take();
        EXPECT_TRUE(world().colliders().empty()) << "no collider outlives its object";
    }
}

TEST_F(TriggerTest, CallsComeInObjectIdOrderWhateverTheRegistrationOrder) {
    // Builds a scene of its own for each order, so both runs start alike and their logs can be
    // compared directly.
    auto run = [](bool reversed) {
        PhysicsScene s;
        Events out;
        std::vector<GameObject*> objects;
        for (int i = 0; i < 3; ++i)
            objects.push_back(&s.Place("Zone" + std::to_string(i), {i * 3.0f, 0, 0}));
        for (int i = 0; i < 3; ++i)
            objects.push_back(&s.Place("Walker" + std::to_string(i), {i * 3.0f, 0, 20}));
        // Colliders join the world in one order or the other.
        std::vector<GameObject*> joinOrder = objects;
        // The objects already have their ids, so this changes only the order in which colliders
        // register, not the order expected of the calls.
        if (reversed) std::reverse(joinOrder.begin(), joinOrder.end());
        for (GameObject* o : joinOrder) {
            const bool zone = o->name.starts_with("Zone");
            if (zone) {
                auto& b = o->AddComponent<BoxCollider>();
                // Volumes 2 wide at a spacing of 3 leave a gap of 1 between neighbours.
                b.SetSize(Vec3(2.0f));
                b.SetIsTrigger(true);
            } else {
                o->AddComponent<SphereCollider>();
            }
            TriggerLog& l = o->AddComponent<TriggerLog>();
            l.out = &out;
            l.id = o->name;
        }
        // The walkers still stand 20 away along z, so this frame registers the colliders without
        // an overlap.
        s.Step();
        // Every walker steps into every zone's reach at once: walker i into zone (2 - i).
        for (int i = 0; i < 3; ++i)
            objects[3 + i]->transform().SetLocalPosition({(2 - i) * 3.0f, 0, 0});
        s.Step();
        return out;
    };
    const Events forward = run(false);
    EXPECT_EQ(forward, run(true));
    // Pairs are sorted by their lower id, here the zone's, and within a pair the lower id is
    // called first. Walker2 therefore appears at the top although it was made last.
    const Events expected = {"Zone0 enter Walker2", "Walker2 enter Zone0", "Zone1 enter Walker1",
                             "Walker1 enter Zone1", "Zone2 enter Walker0", "Walker0 enter Zone2"};
    EXPECT_EQ(forward, expected);
}

TEST_F(TriggerTest, SeveralOverlappingCollidersMakeOnePair) {
    auto [zone, customer] = ZoneAndCustomer();
    // With this the zone has two triggers, and the customer gets a second solid below, so several
    // collider pairs stand behind one object pair.
    auto& secondZone = zone->AddComponent<SphereCollider>();
    secondZone.SetIsTrigger(true);
    secondZone.SetRadius(1.0f);
    secondZone.SetCenter({1.5f, 0, 0});
    customer->AddComponent<SphereCollider>().SetRadius(0.3f);
    customer->transform().SetLocalPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Events{"zone enter Customer", "customer enter Zone"}));
    // At x = 1.8 the customer spans 1.5 to 2.1. The box ends at 1.0, while the sphere reaches 1.5
    // + 1.0 = 2.5.
    customer->transform().SetLocalPosition({1.8f, 0, 0});  // out of the box, still in the sphere
    Step();
    EXPECT_TRUE(Take().empty());
    secondZone.SetEnabled(false);
    // Taken without a step: disabling the collider ends the pair at once.
    EXPECT_EQ(Take(), (Events{"zone exit Customer", "customer exit Zone"}))
        << "the last overlap ended";
}

TEST_F(TriggerTest, OnlyEnabledComponentsHearAndNoneHearsAnExitWithoutItsEnter) {
    auto [zone, customer] = ZoneAndCustomer();
    TriggerLog& quiet = Listen(*zone, "quiet");
    // Stays off throughout, so it hears neither the enter nor the exit.
    quiet.SetEnabled(false);
    TriggerLog& late = Listen(*customer, "late");
    late.SetEnabled(false);
    customer->transform().SetLocalPosition(Vec3(0.0f));
    Step();
    EXPECT_EQ(Take(), (Events{"zone enter Customer", "customer enter Zone"}));
    late.SetEnabled(true);  // switched on while inside: it never heard the enter
    // This finds the listener added first, the one that logs as "zone". It heard the enter but is
    // off when the exit comes.
    zone->GetComponent<TriggerLog>()->SetEnabled(false);  // switched off while inside
    customer->transform().SetLocalPosition({10, 0, 0});
    Step();
    // Of four listeners only this one was on at both moments.
    EXPECT_EQ(Take(), (Events{"customer exit Zone"}));
}

TEST_F(TriggerTest, AHandlerThatEndsThePairDuringItsEnterStopsTheRemainingCalls) {
    // A pickup: the player (lower id, so called first) switches the coin off on touching it.
    GameObject& player = Capsule("Player", {10, 0, 0}, 0.4f, 1.8f).gameObject();
    Listen(player, "first");
    TriggerLog& collector = Listen(player, "collector");
    Listen(player, "last");
    BoxCollider& coin = Box("Coin", Vec3(0.0f), Vec3(0.5f));
    coin.SetIsTrigger(true);
    Listen(coin.gameObject(), "coin");
    // Switching the coin off ends the pair while its enter calls are still going out. The exits go
    // to the two listeners that had been told of the enter; "last" and "coin" had not been
    // reached, so they hear neither call.
    collector.onEnter = [](GameObject& other) { other.SetActive(false); };
    Step();
    player.transform().SetLocalPosition(Vec3(0.0f));
    Step();
    EXPECT_EQ(Take(), (Events{"first enter Coin", "collector enter Coin", "first exit Coin",
                              "collector exit Coin"}));
    // The pair must not linger after being ended from within its own call, nor come back in later
    // frames.
    EXPECT_EQ(world().triggerPairCount(), 0u);
    Step(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, OnlyTriggersAgainstSolidsOfOtherObjectsPair) {
    BoxCollider& a = Box("A", Vec3(0.0f), Vec3(2.0f));
    a.SetIsTrigger(true);
    Listen(a.gameObject(), "a");
    BoxCollider& b = Box("B", Vec3(0.5f), Vec3(2.0f));
    b.SetIsTrigger(true);
    Listen(b.gameObject(), "b");
    // Two triggers alone make no pair, so without this sphere A and B would report nothing to each
    // other.
    a.gameObject().AddComponent<SphereCollider>();  // a solid on the trigger's own object
    Box("Wall", Vec3(-0.5f), Vec3(1.0f));           // two solids overlapping each other and A
    // The desk spans -1.7 to -0.7 on each axis. It reaches into A, which starts at -1.0, but stays
    // 0.2 short of B, which starts at -0.5.
    Box("Desk", Vec3(-1.2f), Vec3(1.0f));
    Step();
    // A and B meet only through B's trigger and A's sphere.
    EXPECT_EQ(Take(),
              (Events{"a enter B", "b enter A", "a enter Wall", "a enter Desk", "b enter Wall"}));
    // Wall and Desk overlap too, but as two solids they don't count. They have no listeners
    // either, so their pairs give one line each.
    EXPECT_EQ(world().triggerPairCount(), 4u);  // A-B, A-Wall, A-Desk, B-Wall
}

TEST_F(TriggerTest, TwoStaticObjectsNeverPair) {
    // Static objects never move, so a static volume over a static desk has nothing to report.
    BoxCollider& zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone.SetIsTrigger(true);
    zone.gameObject().isStatic = true;
    Listen(zone.gameObject(), "zone");
    Box("Desk", {0.5f, 0, 0}, Vec3(1.0f)).gameObject().isStatic = true;
    // Not static, so it pairs with the static zone: one moving side is enough.
    GameObject& customer = Capsule("Customer", {0, 0, 0.5f}, 0.3f, 1.8f).gameObject();
    Step();
    EXPECT_EQ(Take(), (Events{"zone enter Customer"}));
    EXPECT_EQ(world().triggerPairCount(), 1u);
    // Nothing moves here. The changed mark alone makes both sides static, and the next step ends
    // the pair with a normal exit.
    customer.isStatic = true;
    Step();
    EXPECT_EQ(Take(), (Events{"zone exit Customer"}));
}

}  // namespace
}  // namespace vk::physics_test
