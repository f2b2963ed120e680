// The world hears of every collider that moved or changed (itself, a parent, a field), and its
// trigger pass and grid look only at those. Whatever changes, and however, every frame's trigger
// overlaps must be those of a pass from scratch and every query the answer of testing every
// collider: a change the world did not hear of shows up here as a stale answer.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/trigger_overlaps.h"

namespace vk::physics_test {
namespace {

bool Same(const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.firstId == b.firstId && a.secondId == b.secondId && a.first == b.first &&
           a.second == b.second && a.triggerSerial == b.triggerSerial &&
           a.otherSerial == b.otherSerial;
}

struct ChangingScene : PhysicsScene {
    std::mt19937 rng{23};
    // Carriers hold colliders two levels down, so their moves reach the colliders only through
    // the parents.
    std::vector<GameObject*> carriers;
    std::vector<Collider*> live;

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vec3 Near() { return {U(-6, 6), U(0, 1), U(-6, 6)}; }
    std::size_t Pick(std::size_t n) { return rng() % n; }

    Collider& AddCollider(GameObject& o) {
        Collider* c = nullptr;
        switch (rng() % 3) {
            case 0:
                c = &o.AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(c)->SetSize({U(0.3f, 2), U(0.5f, 2), U(0.3f, 2)});
                break;
            case 1:
                c = &o.AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->SetRadius(U(0.2f, 1));
                break;
            default:
                c = &o.AddComponent<CapsuleCollider>();
                static_cast<CapsuleCollider*>(c)->SetRadius(U(0.2f, 0.5f));
                break;
        }
        c->SetIsTrigger(rng() % 3 == 0);
        o.isStatic = rng() % 3 == 0;
        live.push_back(c);
        return *c;
    }

    void AddCarrier() {
        GameObject& root = Place("carrier", Near());
        GameObject& arm = scene.Spawn("arm", &root.transform());
        arm.transform().SetLocalPosition({U(-1, 1), 0, U(-1, 1)});
        GameObject& hand = scene.Spawn("hand", &arm.transform());
        hand.transform().SetLocalPosition({0, U(0, 1), 0});
        AddCollider(hand);
        if (rng() % 2) AddCollider(arm);
        carriers.push_back(&root);
    }

    void Forget(GameObject& o) {
        std::erase_if(live, [&o](Collider* c) { return c->transform().IsChildOf(o.transform()); });
    }

    // One round of the changes a game makes between frames, each kind now and then.
    void Churn() {
        for (GameObject* o : carriers) {
            Transform& t = o->transform();
            const unsigned r = rng() % 8;
            if (r < 3)
                t.SetLocalPosition(t.localPosition() + Vec3(U(-0.6f, 0.6f), 0, U(-0.6f, 0.6f)));
            if (r == 3) t.SetLocalEulerAngles({0, U(0, 360), 0});
            if (r == 4) t.SetLocalScale(Vec3(U(0.5f, 1.5f)));
        }
        for (int k = 0; k < 3 && !live.empty(); ++k) {
            Collider& c = *live[Pick(live.size())];
            switch (rng() % 9) {
                case 0:
                    c.SetIsTrigger(!c.isTrigger());
                    break;
                case 1:
                    c.SetCenter({U(-0.5f, 0.5f), 0, U(-0.5f, 0.5f)});
                    break;
                case 2:
                    c.gameObject().isStatic = !c.gameObject().isStatic;
                    break;
                case 3:
                    c.SetEnabled(!c.enabled());
                    break;
                case 4:
                    c.transform().SetLocalPosition(c.transform().localPosition() +
                                                   Vec3(U(-0.4f, 0.4f), 0, 0));
                    break;
                case 5:
                    if (auto* b = dynamic_cast<BoxCollider*>(&c)) b->SetSize(Vec3(U(0.3f, 2)));
                    break;
                case 6:
                    // Handed over to another carrier, keeping where it is in the world.
                    if (!carriers.empty())
                        c.transform().SetParent(&carriers[Pick(carriers.size())]->transform());
                    break;
                case 7:
                    c.gameObject().SetActive(!c.gameObject().activeSelf());
                    break;
                default:
                    AddCollider(c.gameObject());
                    break;
            }
        }
        if (rng() % 4 == 0) AddCarrier();
        if (rng() % 6 == 0 && carriers.size() > 4) {
            const std::size_t k = Pick(carriers.size());
            Forget(*carriers[k]);
            scene.Destroy(*carriers[k]);
            carriers.erase(carriers.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }

    // The trigger phase's overlaps against a pass from scratch over the same colliders.
    int CheckTriggers(int round) {
        const std::vector<TriggerOverlap>& kept = world().triggerOverlaps();
        const std::vector<TriggerOverlap> fresh = FindTriggerOverlaps(world().colliders());
        EXPECT_EQ(kept.size(), fresh.size()) << "round " << round;
        if (kept.size() != fresh.size()) return -1;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_TRUE(Same(kept[i], fresh[i])) << "round " << round << ", overlap " << i;
            if (!Same(kept[i], fresh[i])) return -1;
        }
        // The object pairs kept for the enter and exit calls are those of the overlaps.
        std::size_t pairs = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            if (i > 0 && fresh[i].firstId == fresh[i - 1].firstId &&
                fresh[i].secondId == fresh[i - 1].secondId)
                continue;
            ++pairs;
            EXPECT_TRUE(world().AreTouching(*fresh[i].first, *fresh[i].second))
                << "round " << round;
        }
        EXPECT_EQ(world().triggerPairCount(), pairs) << "round " << round;
        if (world().triggerPairCount() != pairs) return -1;
        return static_cast<int>(fresh.size());
    }

    // A few queries through the grid against the same ones testing every collider.
    int CheckQueries(int round) {
        PhysicsWorld& w = world();
        int found = 0;
        for (int q = 0; q < 8; ++q) {
            const Vec3 from = Near() + Vec3(0, 0.5f, 0);
            const Vec3 dir(U(-1, 1), U(-0.2f, 0.2f), U(-1, 1));
            const Vec3 centre = Near();
            const float radius = U(0.2f, 2);
            w.SetScanAll(false);
            const auto all = w.RaycastAll(from, dir, 20.0f);
            const auto over = w.OverlapSphere(centre, radius);
            w.SetScanAll(true);
            const auto all2 = w.RaycastAll(from, dir, 20.0f);
            const auto over2 = w.OverlapSphere(centre, radius);
            w.SetScanAll(false);
            EXPECT_EQ(over, over2) << "round " << round << " query " << q;
            EXPECT_EQ(all.size(), all2.size()) << "round " << round << " query " << q;
            if (over != over2 || all.size() != all2.size()) return -1;
            for (std::size_t i = 0; i < all.size(); ++i) {
                EXPECT_EQ(all[i].collider, all2[i].collider) << "round " << round;
                EXPECT_EQ(all[i].distance, all2[i].distance) << "round " << round;
            }
            found += static_cast<int>(over.size() + all.size());
        }
        return found;
    }
};

TEST(ColliderChanges, TriggersAndQueriesSeeEveryChangeHoweverItComes) {
    ChangingScene s;
    for (int i = 0; i < 12; ++i) s.AddCarrier();
    // Fixed zones and walls, as a bank has.
    for (int i = 0; i < 8; ++i) {
        BoxCollider& zone = s.Box("zone", {static_cast<float>(i) * 1.5f - 6, 0.5f, 0}, Vec3(1.2f));
        zone.SetIsTrigger(true);
        zone.gameObject().isStatic = i % 2 == 0;
        s.live.push_back(&zone);
    }
    s.Step();
    // Compared in the trigger phase itself, right after the world's pass: objects destroyed
    // during the frame leave only at its end.
    int round = 0, overlaps = 0, answers = 0;
    bool triggersOk = true;
    s.scene.AddPhaseHook(FramePhase::Triggers, [&] {
        const int o = s.CheckTriggers(round);
        if (o < 0) triggersOk = false;
        overlaps += o;
    });
    for (; round < 300; ++round) {
        s.Churn();
        // Queries between the changes and the frame, as the game's own code asks them.
        const int a = s.CheckQueries(round);
        ASSERT_GE(a, 0);
        answers += a;
        s.Step();
        ASSERT_TRUE(triggersOk) << "round " << round;
    }
    // Busy enough for the comparison to mean something.
    EXPECT_GT(overlaps, 300);
    EXPECT_GT(answers, 300);
}

// A frame where nothing moved keeps every pair; moving only a parent ends and begins them.
TEST(ColliderChanges, MovingAParentMovesTheTriggerPairsOfWhatItCarries) {
    PhysicsScene s;
    BoxCollider& zone = s.Box("zone", {0, 0, 0}, Vec3(1.0f));
    zone.SetIsTrigger(true);
    zone.gameObject().isStatic = true;
    GameObject& root = s.Place("root", {5, 0, 0});
    GameObject& child = s.scene.Spawn("child", &root.transform());
    child.transform().SetLocalPosition({0, 0, 0});
    child.AddComponent<SphereCollider>().SetRadius(0.3f);
    s.Step();
    EXPECT_FALSE(s.world().AreTouching(zone.gameObject(), child));
    root.transform().SetLocalPosition({0.2f, 0, 0});
    s.Step();
    EXPECT_TRUE(s.world().AreTouching(zone.gameObject(), child));
    s.Step(3);
    EXPECT_TRUE(s.world().AreTouching(zone.gameObject(), child));
    root.transform().SetLocalScale(Vec3(20.0f));  // the child's offset is zero: it stays inside
    s.Step();
    EXPECT_TRUE(s.world().AreTouching(zone.gameObject(), child));
    child.transform().SetLocalPosition({1, 0, 0});  // 20 m out, scaled by the parent
    s.Step();
    EXPECT_FALSE(s.world().AreTouching(zone.gameObject(), child));
}

// Two static objects never pair: a mark written on something that stays put ends or begins its
// pairs as surely as a move does.
TEST(ColliderChanges, StaticMarksOnWhatStaysPutEndAndBeginPairs) {
    PhysicsScene s;
    BoxCollider& zone = s.Box("zone", {0, 0, 0}, Vec3(2.0f));
    zone.SetIsTrigger(true);
    zone.gameObject().isStatic = true;
    SphereCollider& ball = s.Sphere("ball", {0.2f, 0, 0}, 0.3f);
    s.Step();
    ASSERT_TRUE(s.world().AreTouching(zone.gameObject(), ball.gameObject()));
    struct Case {
        bool zoneStatic, ballStatic, touching;
    };
    for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, false}, Case{false, false, true}}) {
        zone.gameObject().isStatic = c.zoneStatic;
        ball.gameObject().isStatic = c.ballStatic;
        s.Step();
        EXPECT_EQ(s.world().AreTouching(zone.gameObject(), ball.gameObject()), c.touching)
            << "zone static " << c.zoneStatic << ", ball static " << c.ballStatic;
    }
}

// A volume that stops being one in a frame where it is the only volume to change, while a solid
// moves about inside it: the pass must drop the volume, not test the solid against what it was.
TEST(ColliderChanges, AVolumeLeavingAloneTakesItsPairsWithIt) {
    enum class Leave { Disabled, Destroyed, NoLongerATrigger, ObjectHidden };
    for (const Leave how :
         {Leave::Disabled, Leave::Destroyed, Leave::NoLongerATrigger, Leave::ObjectHidden}) {
        PhysicsScene s;
        BoxCollider& zone = s.Box("zone", {0, 0, 0}, Vec3(2.0f));
        zone.SetIsTrigger(true);
        zone.gameObject().isStatic = true;
        BoxCollider& other = s.Box("other", {6, 0, 0}, Vec3(2.0f));
        other.SetIsTrigger(true);
        SphereCollider& walker = s.Sphere("walker", {0.1f, 0, 0}, 0.3f);
        GameObject& walkerObject = walker.gameObject();
        s.Step();
        ASSERT_TRUE(s.world().AreTouching(zone.gameObject(), walkerObject));
        switch (how) {
            case Leave::Disabled:
                zone.SetEnabled(false);
                break;
            case Leave::Destroyed:
                // Gone at the end of this frame; the pass hears of it in the next.
                s.scene.Destroy(zone.gameObject());
                s.Step();
                break;
            case Leave::NoLongerATrigger:
                zone.SetIsTrigger(false);
                break;
            case Leave::ObjectHidden:
                zone.gameObject().SetActive(false);
                break;
        }
        for (int frame = 0; frame < 3; ++frame) {
            walkerObject.transform().SetLocalPosition({0.1f * static_cast<float>(frame + 2), 0, 0});
            s.Step();
            const std::vector<TriggerOverlap> fresh = FindTriggerOverlaps(s.world().colliders());
            const std::vector<TriggerOverlap>& kept = s.world().triggerOverlaps();
            ASSERT_EQ(kept.size(), fresh.size()) << static_cast<int>(how) << " frame " << frame;
            for (std::size_t k = 0; k < fresh.size(); ++k)
                EXPECT_TRUE(Same(kept[k], fresh[k])) << static_cast<int>(how) << " frame " << frame;
        }
        EXPECT_EQ(s.world().triggerPairCount(), 0u) << static_cast<int>(how);
    }
}

}  // namespace
}  // namespace vk::physics_test
