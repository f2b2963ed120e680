// The trigger pass remembers what overlapped: colliders that stayed put keep their answer and are
// not tested again, yet every frame's answer is the one a pass from scratch gives, whatever moves,
// switches off, changes its part or its static mark.
#include <gtest/gtest.h>

#include <random>

#include "physics_scene.h"
#include "platform/physics/trigger_overlaps.h"

namespace vk {
namespace {

using physics_test::PhysicsScene;

bool Same(const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.firstId == b.firstId && a.secondId == b.secondId && a.first == b.first &&
           a.second == b.second && a.triggerSerial == b.triggerSerial &&
           a.otherSerial == b.otherSerial;
}

// `carriedEvery`: the carried volume moves every that many frames; in between only solids move,
// so the volumes are the very ones of the frame before.
void PlayAgainstAPassFromScratch(int carriedEvery) {
    SCOPED_TRACE(::testing::Message()
                 << "the carried volume moves every " << carriedEvery << " frames");
    PhysicsScene s;
    std::vector<Collider*> all;
    // Fixed volumes on a row (seats and zones), fixed walls, some marked static, some not.
    for (int i = 0; i < 12; ++i) {
        BoxCollider& zone = s.Box("zone" + std::to_string(i), {static_cast<float>(i) * 1.5f, 0, 0},
                                  {1.2f, 2, 1.2f});
        zone.SetIsTrigger(true);
        zone.gameObject().isStatic = i % 3 == 0;
        all.push_back(&zone);
        BoxCollider& wall = s.Box("wall" + std::to_string(i),
                                  {static_cast<float>(i) * 1.5f + 0.7f, 0, 0.5f}, {0.2f, 2, 0.4f});
        wall.gameObject().isStatic = i % 2 == 0;
        all.push_back(&wall);
    }
    // Walkers and a carried volume that move.
    std::vector<Collider*> movers;
    for (int i = 0; i < 6; ++i) {
        Collider& c =
            s.Capsule("walker" + std::to_string(i), {static_cast<float>(i) * 3, 0, 2}, 0.3f, 1.8f);
        movers.push_back(&c);
        all.push_back(&c);
    }
    SphereCollider& carried = s.Sphere("carried", {0, 0, 1}, 0.4f);
    carried.SetIsTrigger(true);
    movers.push_back(&carried);
    all.push_back(&carried);
    s.Step(1);

    TriggerOverlapFinder finder;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> step(-0.4f, 0.4f);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(all.size()) - 1);
    int overlapsSeen = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (Collider* m : movers) {
            if (m == &carried && frame % carriedEvery != 0) continue;
            Transform& t = m->transform();
            t.SetLocalPosition(t.localPosition() + Vec3(step(rng), 0, step(rng) * 0.5f));
            {
                Vec3 p = t.localPosition();
                p.z = std::clamp(t.localPosition().z, -1.5f, 2.5f);
                t.SetLocalPosition(p);
            }
            {
                Vec3 p = t.localPosition();
                p.x = std::clamp(t.localPosition().x, -1.0f, 18.0f);
                t.SetLocalPosition(p);
            }
        }
        // Now and then something fixed changes: it moves a little, turns into a solid or back,
        // loses or gains its static mark, switches off or on, or grows.
        if (frame % 7 == 0) {
            Collider* c = all[static_cast<std::size_t>(pick(rng))];
            switch (frame % 5) {
                case 0: {
                    Vec3 p = c->transform().localPosition();
                    p.x += 0.3f;
                    c->transform().SetLocalPosition(p);
                } break;
                case 1:
                    c->SetIsTrigger(!c->isTrigger());
                    break;
                case 2:
                    c->gameObject().isStatic = !c->gameObject().isStatic;
                    break;
                case 3:
                    c->SetEnabled(!c->enabled());
                    break;
                default:
                    c->SetCenter(c->center() + Vec3(0, 0, 0.2f));
                    break;
            }
        }
        const std::vector<Collider*>& registered = s.world().colliders();
        const std::vector<TriggerOverlap> fresh = FindTriggerOverlaps(registered);
        const std::vector<TriggerOverlap>& remembered = finder.Find(registered);
        ASSERT_EQ(remembered.size(), fresh.size()) << "frame " << frame;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            ASSERT_TRUE(Same(remembered[i], fresh[i])) << "frame " << frame << ", overlap " << i;
        overlapsSeen += static_cast<int>(fresh.size());
    }
    EXPECT_GT(overlapsSeen, 400) << "the walkers did meet the volumes";
}

TEST(TriggerMemory, EveryFrameAnswersAsAPassFromScratch) {
    for (int carriedEvery : {1, 3}) PlayAgainstAPassFromScratch(carriedEvery);
}

}  // namespace
}  // namespace vk
