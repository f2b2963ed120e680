// The grid must give the very answers of testing every collider: same hits, same order, same
// ties, while colliders move, grow, appear, vanish and wander far off.
#include <random>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/character_motion.h"

namespace vk::physics_test {
namespace {

struct GridScene : PhysicsScene {
    std::mt19937 rng{7};
    std::vector<Collider*> live;

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vec3 Anywhere() { return {U(-25, 25), U(-1, 4), U(-20, 20)}; }

    void AddOne() {
        const int kind = static_cast<int>(rng() % 3);
        const Vec3 p = Anywhere();
        const Vec3 euler(U(0, 90), U(0, 360), 0);
        Collider* c = nullptr;
        if (kind == 0) {
            c = &Box("box", p, {U(0.1f, 4), U(0.1f, 3), U(0.1f, 4)}, euler);
        } else if (kind == 1) {
            c = &Sphere("sphere", p, U(0.1f, 1.5f));
        } else {
            c = &Capsule("capsule", p, U(0.1f, 0.6f), U(0.5f, 3), static_cast<int>(rng() % 3),
                         euler);
        }
        c->gameObject().layer = static_cast<int>(rng() % 4);
        if (rng() % 5 == 0) c->SetIsTrigger(true);
        live.push_back(c);
    }

    // One round of the changes a game makes between queries.
    void Churn() {
        for (Collider* c : live) {
            const unsigned r = rng() % 10;
            Transform& t = c->transform();
            if (r < 3) t.SetLocalPosition(t.localPosition() + Vec3(U(-1, 1), 0, U(-1, 1)));
            if (r == 3) t.SetLocalEulerAngles({0, U(0, 360), 0});
            if (r == 4) c->SetCenter({U(-1, 1), U(-1, 1), U(-1, 1)});
        }
        if (!live.empty() && rng() % 2 == 0) {
            // Off into the distance, so the grid has to grow or take it aside.
            Transform& t = live[rng() % live.size()]->transform();
            t.SetLocalPosition(rng() % 2 ? Vec3(U(60, 90), 0, U(-80, -60)) : Anywhere());
        }
        for (int i = 0; i < 3; ++i) AddOne();
        for (int i = 0; i < 2 && !live.empty(); ++i) {
            const std::size_t k = rng() % live.size();
            if (rng() % 2) {
                live[k]->SetEnabled(false);
            } else {
                scene.Destroy(live[k]->gameObject());
            }
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
        }
        Step();
    }
};

bool SameHit(const std::optional<RaycastHit>& a, const std::optional<RaycastHit>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->collider == b->collider && a->distance == b->distance && a->point == b->point &&
           a->normal == b->normal;
}

TEST(ColliderGrid, AnswersAsTestingEveryCollider) {
    GridScene s;
    // A floor too big for the cells and a few fixed walls.
    s.Box("floor", {0, -0.5f, 0}, {50, 1, 40});
    s.Box("wall", {0, 2, 20}, {50, 4, 0.3f});
    for (int i = 0; i < 60; ++i) s.AddOne();
    s.Step();
    PhysicsWorld& w = s.world();
    int hits = 0, overlaps = 0, solids = 0;
    for (int round = 0; round < 40; ++round) {
        s.Churn();
        for (int q = 0; q < 60; ++q) {
            const Vec3 from = s.Anywhere();
            Vec3 dir(s.U(-1, 1), s.U(-0.5f, 0.5f), s.U(-1, 1));
            if (q % 15 == 0) dir = Vec3(0, -1, 0);  // straight down, one column of cells
            if (q % 15 == 1) dir = Vec3(1, 0, 0);   // along a row
            const float reach = q % 3 == 0 ? kInfiniteDistance : s.U(0, 40);
            const int mask = q % 4 == 0 ? kAllLayers : static_cast<int>(s.rng() % 16);
            const QueryTriggers trig = q % 2 ? QueryTriggers::Ignore : QueryTriggers::Collide;
            const Vec3 to = from + dir * s.U(0, 30);
            const Vec3 centre = s.Anywhere();
            const float radius = s.U(0, 3);
            const Aabb region{centre - Vec3(s.U(0, 2)), centre + Vec3(s.U(0, 2))};
            GameObject& self = s.live.empty() ? s.scene.Spawn("nobody") : s.live[0]->gameObject();

            w.SetScanAll(false);
            const auto ray = w.Raycast(from, dir, reach, mask, trig);
            const auto all = w.RaycastAll(from, dir, reach, mask, trig);
            const auto line = w.Linecast(from, to, mask, trig);
            const auto over = w.OverlapSphere(centre, radius, mask, trig);
            const auto near = w.SolidsNear(region, self);
            const CapsuleShape body{centre, centre + Vec3(0, 1, 0), 0.3f};
            const MotionResult moved = MoveCapsule(body, dir * 3.0f, near, {});

            w.SetScanAll(true);
            const auto ray2 = w.Raycast(from, dir, reach, mask, trig);
            const auto all2 = w.RaycastAll(from, dir, reach, mask, trig);
            const auto line2 = w.Linecast(from, to, mask, trig);
            const auto over2 = w.OverlapSphere(centre, radius, mask, trig);
            const auto near2 = w.SolidsNear(region, self);
            const MotionResult moved2 = MoveCapsule(body, dir * 3.0f, near2, {});
            w.SetScanAll(false);

            ASSERT_TRUE(SameHit(ray, ray2)) << "round " << round << " query " << q;
            ASSERT_EQ(all.size(), all2.size()) << "round " << round << " query " << q;
            for (std::size_t i = 0; i < all.size(); ++i) ASSERT_TRUE(SameHit(all[i], all2[i]));
            ASSERT_TRUE(SameHit(line, line2)) << "round " << round << " query " << q;
            ASSERT_EQ(over, over2) << "round " << round << " query " << q;
            ASSERT_EQ(near.size(), near2.size()) << "round " << round << " query " << q;
            for (std::size_t i = 0; i < near.size(); ++i)
                ASSERT_EQ(near[i].collider, near2[i].collider);
            ASSERT_EQ(moved.offset, moved2.offset);
            ASSERT_EQ(moved.flags, moved2.flags);
            hits += ray ? 1 : 0;
            overlaps += static_cast<int>(over.size());
            solids += static_cast<int>(near.size());
        }
    }
    // The scene must have been busy enough for the comparison to mean something.
    EXPECT_GT(hits, 500);
    EXPECT_GT(overlaps, 100);
    EXPECT_GT(solids, 100);
    EXPECT_GT(w.gridRebuilds(), 1u);
}

// Something whose shape turns to NaN drops out of every query and comes back once mended.
TEST(ColliderGrid, BrokenShapesTakePartInNothingUntilMended) {
    PhysicsScene s;
    BoxCollider& box = s.Box("box", {0, 0, 5}, {1, 1, 1});
    s.Step();
    PhysicsWorld& w = s.world();
    ASSERT_EQ(Name(w.Raycast({0, 0, 0}, {0, 0, 1})), "box");
    box.SetSize({NAN, 1, 1});
    EXPECT_EQ(Name(w.Raycast({0, 0, 0}, {0, 0, 1})), "(none)");
    EXPECT_TRUE(w.OverlapSphere({0, 0, 5}, 1).empty());
    box.SetSize({1, 1, 1});
    EXPECT_EQ(Name(w.Raycast({0, 0, 0}, {0, 0, 1})), "box");
    // Moved without a frame in between: the very next query sees it where it is.
    box.transform().SetLocalPosition({300, 0, 5});
    EXPECT_EQ(Name(w.Raycast({0, 0, 0}, {0, 0, 1})), "(none)");
    EXPECT_EQ(Name(w.Raycast({300, 0, 0}, {0, 0, 1})), "box");
    // Far enough that the grid's cells grow, then too far for the grid to follow at all.
    s.Sphere("near", {0, 0, 5}, 0.5f);
    for (const float x : {3000.0f, 2e6f}) {
        box.transform().SetLocalPosition({x, 0, 5});
        EXPECT_EQ(Name(w.Raycast({x, 0, 0}, {0, 0, 1})), "box") << x;
        EXPECT_EQ(Name(w.Raycast({0, 0, 0}, {0, 0, 1})), "near") << x;
        EXPECT_EQ(w.OverlapSphere({x, 0, 5}, 0.1f).size(), 1u) << x;
    }
}

}  // namespace
}  // namespace vk::physics_test
