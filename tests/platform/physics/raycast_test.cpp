/*
 * Checks the queries of PhysicsWorld against distances, normals and orders worked out by hand, and
 * in one test against RaycastAll as the reference. Tests place shapes through the scene helpers,
 * cast rays, lines or spheres at them, then often change a collider and ask again without stepping
 * a frame. Shapes are mostly lined up along +z, so an expected distance is the z of the near face
 * less the z of the origin. Where cases share one spot, each collider is disabled before the next
 * takes its place.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace vk::physics_test {
namespace {

// GoogleTest makes a new fixture for each test, so colliders and registration order never carry
// over from one test to the next.
struct RaycastTest : ::testing::Test, PhysicsScene {};

// Takes the winners away one by one, by disabling the collider, deactivating its object and
// destroying its object, so that the next one along the ray must answer each time. The front faces
// lie at 4.5, 6.5 and 9.5.
TEST_F(RaycastTest, NearestHitWinsAndOnlyLiveCollidersAreHit) {
    // Registered far to near, so registration order cannot be what picks the winner.
    Box("Far", {0, 0, 10}, Vec3(1.0f));
    CapsuleCollider& mid = Capsule("Mid", {0, 0, 7}, 0.5f, 2.0f);
    SphereCollider& near = Sphere("Near", {0, 0, 5}, 0.5f);
    const Vec3 from(0.0f);

    auto hit = world().Raycast(from, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Near");
    EXPECT_EQ(hit->collider, &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-5f);

    near.SetEnabled(false);
    EXPECT_EQ(Name(world().Raycast(from, kForward)), "Mid");
    mid.gameObject().SetActive(false);
    EXPECT_EQ(Name(world().Raycast(from, kForward)), "Far");
    // The destroyed object is required to be gone once a frame has been stepped; the disabled and
    // deactivated ones above had to vanish at once.
    scene.Destroy(*scene.Find("Far"));
    Step();
    EXPECT_EQ(Name(world().Raycast(from, kForward)), "(none)");

    near.SetEnabled(true);
    mid.gameObject().SetActive(true);
    EXPECT_EQ(Name(world().Raycast(from, kForward)), "Near");
    // Near and Mid are back and Far is destroyed, so two colliders remain registered.
    EXPECT_EQ(world().colliders().size(), 2u);
}

// Both boxes have their front face at 4.5, so distance cannot separate them. Raycast and
// RaycastAll must settle the tie the same way, by registration order.
TEST_F(RaycastTest, EqualDistancesGoToTheFirstRegistered) {
    Box("First", {0, 0, 5}, Vec3(1.0f));
    Box("Second", {0, 0, 5}, Vec3(1.0f));
    EXPECT_EQ(Name(world().Raycast(Vec3(0.0f), kForward)), "First");
    const auto all = world().RaycastAll(Vec3(0.0f), kForward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->name, "First");
    EXPECT_EQ(all[1].object->name, "Second");
}

// The first hit a test takes, found without gathering every hit, is the first of RaycastAll's
// list the test takes: over random boxes, spheres and volumes (some on the same spot, so
// distances tie), for tests that take everything, nothing, or some.
TEST_F(RaycastTest, TheFirstTakenHitIsTheFirstOfAllHitsTaken) {
    // The fixed seed makes a build draw the same scene and rays on each run, so the query and test
    // numbers in a failure message can be found again.
    std::mt19937 rng(29);
    auto u = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int i = 0; i < 40; ++i) {
        const Vec3 at(u(-6, 6), u(-1, 1), u(-6, 6));
        Collider* c = nullptr;
        const Vec3 size(u(0.3f, 2), u(0.3f, 2), u(0.3f, 2));
        if (i % 3 == 0) {
            c = &Sphere("S" + std::to_string(i), at, u(0.2f, 1.0f));
        } else {
            // The pointer stays on the first box, not on its twin. When i is 4, B4 becomes a
            // trigger below while T4 stays solid, so a query that ignores triggers must skip B4
            // and still find T4 at the same distance.
            c = &Box("B" + std::to_string(i), at, size);
            // A twin on the very spot: the same distances, registered later.
            if (i % 2 == 0) Box("T" + std::to_string(i), at, size);
        }
        if (i % 4 == 0) c->SetIsTrigger(true);
    }
    Step(1);
    // The tests range from taking the nearest hit to refusing them all. Those in between choose by
    // name, trigger flag or serial number, none of which follows distance, so the search often has
    // to pass over nearer hits before it may stop.
    const std::vector<std::function<bool(const RaycastHit&)>> takes = {
        [](const RaycastHit&) { return true; },
        [](const RaycastHit&) { return false; },
        [](const RaycastHit& h) { return h.object && h.object->name[0] == 'T'; },
        [](const RaycastHit& h) { return h.collider && !h.collider->IsTriggerVolume(); },
        [](const RaycastHit& h) { return h.collider && h.collider->registrationSerial() % 3 == 1; },
    };
    int taken = 0;
    for (int q = 0; q < 300; ++q) {
        const Vec3 from(u(-8, 8), u(-1, 1), u(-8, 8));
        const Vec3 dir(u(-1, 1), u(-0.3f, 0.3f), u(-1, 1));
        const float reach = u(1, 20);
        for (const QueryTriggers triggers : {QueryTriggers::Collide, QueryTriggers::Ignore}) {
            const auto all = world().RaycastAll(from, dir, reach, kAllLayers, triggers);
            for (std::size_t k = 0; k < takes.size(); ++k) {
                // The reference answer is the first entry of the ordered list that the test takes,
                // or empty when it takes none.
                std::optional<RaycastHit> expected;
                for (const RaycastHit& h : all) {
                    if (!takes[k](h)) continue;
                    expected = h;
                    break;
                }
                const auto first =
                    world().RaycastFirst(from, dir, reach, kAllLayers, triggers, takes[k]);
                // Comparing presence first means that past the next line both results hold a value
                // and can be dereferenced.
                ASSERT_EQ(first.has_value(), expected.has_value())
                    << "query " << q << " test " << k;
                if (!first) continue;
                ++taken;
                EXPECT_EQ(first->collider, expected->collider) << "query " << q << " test " << k;
                EXPECT_EQ(first->distance, expected->distance) << "query " << q << " test " << k;
                EXPECT_EQ(first->point, expected->point) << "query " << q << " test " << k;
            }
        }
    }
    // Two empty results also agree, so without this count the test could pass on rays that met
    // nothing. There are 300 x 2 x 5 = 3000 comparisons, and more than 200 must have involved a
    // real hit.
    EXPECT_GT(taken, 200) << "the rays did meet the colliders";
}

TEST_F(RaycastTest, LayerMaskPicksTheLayersSearched) {
    auto onLayer = [&](const std::string& name, float z, int layer) {
        Box(name, {0, 0, z}, Vec3(1.0f)).gameObject().layer = layer;
    };
    onLayer("Default", 3, 0);
    onLayer("Three", 6, 3);
    onLayer("Interactable", 9, 8);
    onLayer("Top", 12, 31);
    // It stands nearest to the origin, so it would win if it matched. A shift that wrapped 40
    // round to 8 would show up as "Broken" in the case with mask 1 << 8.
    onLayer("Broken", 1, 40);  // a layer that does not exist matches no mask
    struct Case {
        int mask;
        const char* expected;
    };
    // Each mask must give the nearest box among its own layers. For example, ~1 drops only layer
    // 0, so the answer moves from z = 3 to the box on layer 3 at z = 6. Layer 31 is the sign bit
    // of the int, so that mask is negative and must still match.
    const Case cases[] = {
        {kAllLayers, "Default"},
        {1 << 8, "Interactable"},
        {(1 << 3) | (1 << 8), "Three"},
        {~1, "Three"},
        {0, "(none)"},
        {static_cast<int>(1u << 31), "Top"},
        {1 << 5, "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Name(world().Raycast(Vec3(0.0f), kForward, kInfiniteDistance, c.mask)),
                  c.expected)
            << "mask " << c.mask;
    }
}

// A ray that starts inside a collider does not report that collider, neither as the nearest hit
// nor in the full list, and goes on to what lies behind it.
TEST_F(RaycastTest, ARayFromInsideAColliderSeesWhatLiesBeyond) {
    Box("Beyond", {0, 0, 20}, Vec3(2.0f));
    struct Case {
        const char* shape;
        Vec3 origin;
    };
    // The origins are off centre but inside: the box reaches z = 1, the sphere has radius 1, and
    // the straight part of the capsule runs from y = -1 to 1.
    const Case cases[] = {
        {"box", {0, 0, 0.9f}}, {"sphere", {0, 0, 0.1f}}, {"capsule", {0, 0.8f, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Collider* container = nullptr;
        if (std::string(c.shape) == "box") container = &Box("Container", Vec3(0.0f), Vec3(2.0f));
        if (std::string(c.shape) == "sphere") container = &Sphere("Container", Vec3(0.0f), 1.0f);
        if (std::string(c.shape) == "capsule")
            container = &Capsule("Container", Vec3(0.0f), 0.5f, 3.0f);
        for (Vec3 dir : {kForward, -kForward, kUp, kRight}) {
            auto hit = world().Raycast(c.origin, dir);
            // Only the forward ray has something beyond to meet, so a miss is as good as a hit on
            // another object here.
            EXPECT_TRUE(!hit || hit->object->name != "Container");
            for (const RaycastHit& h : world().RaycastAll(c.origin, dir))
                EXPECT_NE(h.object->name, "Container");
        }
        EXPECT_EQ(Name(world().Raycast(c.origin, kForward)), "Beyond");
        // The same collider is hit from outside.
        EXPECT_EQ(Name(world().Raycast(c.origin - kForward * 10.0f, kForward)), "Container");
        // The next container takes the same place and name. If this one stayed live, it could
        // answer the check from outside in place of the new shape.
        container->SetEnabled(false);
    }
}

TEST_F(RaycastTest, LinecastReportsTheFirstObjectOnTheLineWithItsTag) {
    GameObject& wall = Box("Wall", {0, 1, 5}, {4, 2, 0.2f}).gameObject();
    wall.tag = "Wall";
    const Vec3 from(0, 1, 0);
    // The wall is 0.2 thick around z = 5, so its near face is at 4.9. The distance is measured in
    // world units from the start of the line, not as a fraction of its length.
    auto hit = world().Linecast(from, {0, 1, 8});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->object->CompareTag("Wall"));
    EXPECT_NEAR(hit->distance, 4.9f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->point, Vec3(0, 1, 4.9f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->normal, -kForward), 0.0f, 1e-5f);

    EXPECT_FALSE(world().Linecast(from, {0, 1, 4.8f})) << "the line ends before the wall";
    EXPECT_FALSE(world().Linecast(from, from)) << "a line of no length hits nothing";

    // The column's front is at z = 2.7, before the wall, so the line must now report an object
    // without the tag even though the tagged wall is still on it.
    Capsule("Column", {0, 1, 3}, 0.3f, 2.0f);  // untagged, in front of the wall
    hit = world().Linecast(from, {0, 1, 8});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Column");
    EXPECT_FALSE(hit->object->CompareTag("Wall"));
    // Walking the line back from the far end finds the wall's far side first.
    EXPECT_TRUE(world().Linecast({0, 1, 8}, from)->object->CompareTag("Wall"));
}

// One box hung under a scaled parent, with the result expected from a ray along +z. A near face at
// z = -1 gives a distance of 9.
struct BoxCase {
    const char* name;
    Vec3 position;
    Vec3 size;
    Vec3 euler;
    Vec3 scale;
    Vec3 parentScale;
    float expectedDistance;  // from (0, 0, -10) along +z
    Vec3 faceNormal;         // local outward normal of the face hit
};

TEST_F(RaycastTest, RotatedAndScaledBoxesAreHitExactly) {
    // The half size is 1, and a face turned by 30 degrees crosses the z axis at 1 / cos 30 = 1.155
    // from the centre, which gives 10 - 1.155 = 8.845.
    const float rotated30 = 10.0f - 1.0f / std::cos(glm::radians(30.0f));
    // A negative scale counts by its size: 1 x |-2| / 2 = 1, so the distance is 9. A parent's
    // scale acts on both position and size: under a scale of 2 the centre at 1 moves to 2 and the
    // half size grows to 1, so the near face is at z = 1 and the distance is 11.
    const BoxCase cases[] = {
        {"plain", {0, 0, 0}, Vec3(2.0f), Vec3(0.0f), Vec3(1.0f), Vec3(1.0f), 9.0f, {0, 0, -1}},
        {"scaled along z",
         {0, 0, 0},
         Vec3(1.0f),
         Vec3(0.0f),
         {1, 1, 4},
         Vec3(1.0f),
         8.0f,
         {0, 0, -1}},
        {"negative scale",
         {0, 0, 0},
         Vec3(1.0f),
         Vec3(0.0f),
         {1, 1, -2},
         Vec3(1.0f),
         9.0f,
         {0, 0, -1}},
        {"long side turned onto z",
         {0, 0, 0},
         {4, 1, 1},
         {0, 90, 0},
         Vec3(1.0f),
         Vec3(1.0f),
         8.0f,
         {1, 0, 0}},
        {"turned 30 degrees",
         {0, 0, 0},
         Vec3(2.0f),
         {0, 30, 0},
         Vec3(1.0f),
         Vec3(1.0f),
         rotated30,
         {0, 0, -1}},
        {"pitched onto its side",
         {0, 0, 0},
         {1, 1, 6},
         {90, 0, 0},
         Vec3(1.0f),
         Vec3(1.0f),
         9.5f,
         {0, -1, 0}},
        {"under a scaled parent",
         {0, 0, 1},
         Vec3(1.0f),
         Vec3(0.0f),
         Vec3(1.0f),
         Vec3(2.0f),
         11.0f,
         {0, 0, -1}},
        {"rolled and scaled",
         {0, 0.2f, 0},
         {1, 2, 1},
         {0, 0, 90},
         {3, 1, 1},
         Vec3(1.0f),
         9.5f,
         {0, 0, -1}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent =
            Place(std::string("Parent ") + c.name, Vec3(0.0f), Vec3(0.0f), c.parentScale);
        // The box is a child, so its local position and scale combine with the parent's scale; the
        // parent itself sits unrotated at the origin.
        GameObject& o = scene.Spawn(c.name, &parent.transform());
        o.transform().SetLocalPosition(c.position);
        o.transform().SetLocalEulerAngles(c.euler);
        o.transform().SetLocalScale(c.scale);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetSize(c.size);

        auto hit = world().Raycast({0, 0, -10}, kForward);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &box);
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-4f);
        // Only the rotation is applied to the face normal. The negative scale must not flip it, so
        // the normal still points back towards the ray.
        const Vec3 normal = o.transform().rotation() * c.faceNormal;
        EXPECT_NEAR(glm::distance(hit->normal, normal), 0.0f, 1e-4f);
        // The point is on the surface: on it, just outside along the normal, just inside against
        // it.
        EXPECT_NEAR(glm::distance(box.ClosestPoint(hit->point), hit->point), 0.0f, 1e-4f);
        // The step of 0.01 is far above the 1e-4 tolerance, so the side of the surface is clear:
        // outside, the closest point lies well away, while inside, the point is its own closest
        // point.
        EXPECT_GT(glm::distance(box.ClosestPoint(hit->point + hit->normal * 0.01f),
                                hit->point + hit->normal * 0.01f),
                  0.005f);
        const Vec3 inside = hit->point - hit->normal * 0.01f;
        EXPECT_LT(glm::distance(box.ClosestPoint(inside), inside), 1e-4f);
        // The boxes all lie across the same ray, so a box left enabled could be hit in place of
        // the next case's box.
        box.SetEnabled(false);
    }
}

// Shared by the sphere and capsule tests. The distance and normal are read only when a hit is
// expected.
struct RoundCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hits;
    float expectedDistance;
    Vec3 expectedNormal;
};

TEST_F(RaycastTest, SpheresAreHitExactly) {
    Sphere("Ball", Vec3(0.0f), 1.0f);
    // Off centre at x = 0.6, the surface lies sqrt(1 - 0.36) = 0.8 before the centre, so the
    // distance is 5 - 0.8 = 4.2. The direction of length 3 must still give 6 world units from y =
    // 7 to y = 1, not 2 steps of the direction.
    const RoundCase cases[] = {
        {"through the centre", {0, 0, -5}, kForward, true, 4.0f, {0, 0, -1}},
        {"off centre", {0.6f, 0, -5}, kForward, true, 4.2f, {0.6f, 0, -0.8f}},
        {"just past the rim", {1.01f, 0, -5}, kForward, false, 0, {}},
        {"pointing away", {0, 0, -5}, -kForward, false, 0, {}},
        {"from above, not unit length", {0, 7, 0}, {0, -3, 0}, true, 6.0f, {0, 1, 0}},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = world().Raycast(c.origin, c.direction);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-5f);
        EXPECT_NEAR(glm::distance(hit->normal, c.expectedNormal), 0.0f, 1e-5f);
    }
}

TEST_F(RaycastTest, CapsulesAreHitExactlyOnTheSidesAndTheCaps) {
    // Radius 0.5, 3 long: the axis runs from y = -1 to 1.
    Capsule("Upright", Vec3(0.0f), 0.5f, 3.0f);
    // This capsule lies along x and is 0.5 in radius, so the forward rays meant for the upright
    // one, at y = 0.9 and above, pass over it and cannot hit it by mistake.
    Capsule("Lying", {0, 0, 20}, 0.5f, 3.0f, 0);
    // At y = 1.3 the ray is 0.3 above the end of the axis, so the cap lies sqrt(0.25 - 0.09) = 0.4
    // before it and the distance is 4.6. The slanted ray covers 5 in x and meets the side after
    // 4.5, which is 0.9 of its length sqrt(25.25). At x = 1.2 the lying cap is sqrt(0.25 - 0.04) =
    // sqrt(0.21) high.
    const RoundCase cases[] = {
        {"side", {0, 0.9f, -5}, kForward, true, 4.5f, {0, 0, -1}},
        {"top cap from the side", {0, 1.3f, -5}, kForward, true, 4.6f, {0, 0.6f, -0.8f}},
        {"top from above", {0, 5, 0}, -kUp, true, 3.5f, {0, 1, 0}},
        {"bottom from below", {0, -6, 0}, kUp, true, 4.5f, {0, -1, 0}},
        {"over the top", {0, 1.6f, -5}, kForward, false, 0, {}},
        {"slanted onto the side",
         {-5, 0, 0},
         {5, 0.5f, 0},
         true,
         std::sqrt(25.25f) * 0.9f,
         {-1, 0, 0}},
        {"lying capsule end cap", {-5, 0, 20}, kRight, true, 3.5f, {-1, 0, 0}},
        {"lying capsule side", {0.8f, 3, 20}, -kUp, true, 2.5f, {0, 1, 0}},
        {"lying capsule cap from above",
         {1.2f, 3, 20},
         -kUp,
         true,
         3.0f - std::sqrt(0.21f),
         {0.2f, std::sqrt(0.21f), 0}},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = world().Raycast(c.origin, c.direction, 30.0f);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-4f);
        // The normal expected on the lying cap is written as the offset from the cap's centre,
        // which has length 0.5, so it is normalized before comparing.
        EXPECT_NEAR(glm::distance(hit->normal, glm::normalize(c.expectedNormal)), 0.0f, 1e-4f);
    }
}

// The limit is inclusive. A negative or NaN limit, a zero or infinite direction and a NaN origin
// all count as a miss rather than an error.
TEST_F(RaycastTest, MaxDistanceAndBrokenRays) {
    Box("Target", {0, 0, 5}, Vec3(2.0f));  // near face at 4
    EXPECT_TRUE(world().Raycast(Vec3(0.0f), kForward, 4.0f)) << "a hit right at the limit counts";
    EXPECT_FALSE(world().Raycast(Vec3(0.0f), kForward, 3.999f));
    EXPECT_FALSE(world().Raycast(Vec3(0.0f), kForward, -1.0f));
    EXPECT_FALSE(world().Raycast(Vec3(0.0f), Vec3(0.0f)));
    EXPECT_FALSE(world().Raycast(Vec3(NAN, 0, 0), kForward));
    EXPECT_FALSE(world().Raycast(Vec3(0.0f), Vec3(0, 0, INFINITY)));
    EXPECT_FALSE(world().Raycast(Vec3(0.0f), kForward, NAN));
    EXPECT_TRUE(world().RaycastAll(Vec3(0.0f), Vec3(0.0f)).empty());
}

TEST_F(RaycastTest, ShapesFollowTheirObjectsBetweenQueries) {
    // Each change comes with no frame in between and must show in the very next query.
    GameObject& hinge = Place("Hinge", Vec3(0.0f));
    GameObject& otherHinge = Place("Other hinge", {0, 0, 2});
    GameObject& door = scene.Spawn("Door", &hinge.transform());
    door.transform().SetLocalPosition({0, 0, 5});
    BoxCollider& box = door.AddComponent<BoxCollider>();
    // A miss is reported as -1, which no hit can give, so hits and misses fit in the one table of
    // expected distances.
    auto distance = [&] {
        auto hit = world().Raycast(Vec3(0.0f), kForward);
        return hit ? hit->distance : -1.0f;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        float expected;
    };
    // The changes add up, so their order matters. After the centre shift the box is at 8 - 1 = 7
    // with half size 1.5, giving 5.5. Moving the hinge to z = 1 gives 6.5, and scaling it by 0.5
    // gives 1 + 3.5 - 0.75 = 3.75. The new parent at z = 2 has no scale and the door keeps its
    // local placement, giving 2 + 7 - 1.5 = 7.5; keeping the world placement would have given 3.75
    // again.
    const Change changes[] = {
        {"as built", [] {}, 4.5f},
        {"moved",
         [&] {
             Vec3 p = door.transform().localPosition();
             p.z = 8.0f;
             door.transform().SetLocalPosition(p);
         },
         7.5f},
        {"resized", [&] { box.SetSize(Vec3(3.0f)); }, 6.5f},
        {"centre shifted",
         [&] {
             box.SetCenter({0, 0, -1});
         },
         5.5f},
        {"parent moved",
         [&] {
             Vec3 p = hinge.transform().localPosition();
             p.z = 1.0f;
             hinge.transform().SetLocalPosition(p);
         },
         6.5f},
        {"parent scaled", [&] { hinge.transform().SetLocalScale(Vec3(0.5f)); },
         1.0f + 3.5f - 0.75f},
        {"parent turned",
         [&] {
             hinge.transform().SetLocalEulerAngles({0, 180, 0});
         },
         -1.0f},
        {"turned back",
         [&] {
             hinge.transform().SetLocalEulerAngles({0, 0, 0});
         },
         3.75f},
        {"moved to another parent",
         [&] { door.transform().SetParent(&otherHinge.transform(), false); }, 2.0f + 7.0f - 1.5f},
        {"that parent moved",
         [&] {
             Vec3 p = otherHinge.transform().localPosition();
             p.z = 0.0f;
             otherHinge.transform().SetLocalPosition(p);
         },
         5.5f},
        {"taken off to the side",
         [&] {
             Vec3 p = door.transform().localPosition();
             p.x = 3.0f;
             door.transform().SetLocalPosition(p);
         },
         -1.0f},
    };
    // Each change is followed at once by a query, so a shape or transform kept from the query
    // before would give the previous distance.
    for (const Change& c : changes) {
        c.apply();
        EXPECT_NEAR(distance(), c.expected, 1e-4f) << c.what;
    }

    // The ball and the pole stand 10 above and below the door's ray, so each is met only by its
    // own ray. The pole is 4 long along z at first, so its near end is at 5 - 2 = 3; upright, only
    // its radius counts, giving 4.5 and then 4.75.
    SphereCollider& ball = Sphere("Ball", {0, 10, 5}, 0.5f);
    CapsuleCollider& pole = Capsule("Pole", {0, -10, 5}, 0.5f, 4.0f, 2);
    const Vec3 up(0, 10, 0);
    EXPECT_NEAR(world().Raycast(up, kForward)->distance, 4.5f, 1e-5f);
    ball.SetRadius(1.0f);
    EXPECT_NEAR(world().Raycast(up, kForward)->distance, 4.0f, 1e-5f);
    const Vec3 down(0, -10, 0);
    EXPECT_NEAR(world().Raycast(down, kForward)->distance, 3.0f, 1e-5f) << "lying along z";
    pole.SetDirection(1);
    EXPECT_NEAR(world().Raycast(down, kForward)->distance, 4.5f, 1e-5f) << "stood up";
    pole.SetHeight(10.0f);
    pole.SetRadius(0.25f);
    EXPECT_NEAR(world().Raycast(down, kForward)->distance, 4.75f, 1e-5f);
}

// Queries hit triggers by default, so the zone wins until the caller asks to ignore it. Ignoring
// must skip the zone and go on to the solid box behind it, not end the ray there.
TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    Box("Zone", {0, 0, 3}, Vec3(1.0f)).SetIsTrigger(true);
    Box("Solid", {0, 0, 6}, Vec3(1.0f));
    EXPECT_EQ(Name(world().Raycast(Vec3(0.0f), kForward)), "Zone");
    EXPECT_EQ(Name(world().Raycast(Vec3(0.0f), kForward, kInfiniteDistance, kAllLayers,
                                   QueryTriggers::Ignore)),
              "Solid");
    EXPECT_EQ(
        world().RaycastAll(Vec3(0.0f), kForward, 100.0f, kAllLayers, QueryTriggers::Ignore).size(),
        1u);
    EXPECT_EQ(Name(world().Linecast(Vec3(0.0f), {0, 0, 10}, kAllLayers, QueryTriggers::Ignore)),
              "Solid");
}

// The shapes are registered as C, A, B, so the expected A, B, C can only come from sorting by
// distance. C's surface is at 9 - 0.5 = 8.5, which a limit of 8.6 takes in and 8.4 leaves out.
TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirstWithinTheMask) {
    Sphere("C", {0, 0, 9}, 0.5f);
    Box("A", {0, 0, 3}, Vec3(1.0f));
    Capsule("B", {0, 0, 6}, 0.5f, 2.0f).gameObject().layer = 2;
    Box("Aside", {5, 0, 6}, Vec3(1.0f));
    std::vector<std::string> names;
    for (const RaycastHit& h : world().RaycastAll(Vec3(0.0f), kForward, 8.6f))
        names.push_back(h.object->name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    names.clear();
    // The mask clears only bit 2, so B on layer 2 drops out from the middle and the others keep
    // their order.
    for (const RaycastHit& h : world().RaycastAll(Vec3(0.0f), kForward, 100.0f, ~(1 << 2))) {
        names.push_back(h.object->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(world().RaycastAll(Vec3(0.0f), kForward, 8.4f).size(), 2u);
}

TEST_F(RaycastTest, OverlapSphereFindsWhatItTouches) {
    Box("Box", {2, 0, 0}, Vec3(1.0f));                      // nearest face at x = 1.5
    Sphere("Ball", {0, 0, 2.5f}, 0.5f);                     // surface at 2 from the origin
    Capsule("Pole", {0, 0, -3}, 0.5f, 4.0f);                // side at 2.5
    Box("Zone", {0, 3, 0}, Vec3(2.0f)).SetIsTrigger(true);  // face at y = 2
    // Gives the names in the order the query returns them, since that order is checked too.
    auto names = [&](float r, QueryTriggers q = QueryTriggers::Collide) {
        std::vector<std::string> out;
        for (Collider* c : world().OverlapSphere(Vec3(0.0f), r, kAllLayers, q))
            out.push_back(c->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(1.4f), std::vector<std::string>{});
    EXPECT_EQ(names(1.6f), std::vector<std::string>{"Box"});
    EXPECT_EQ(names(2.1f), (std::vector<std::string>{"Box", "Ball", "Zone"}));
    EXPECT_EQ(names(2.1f, QueryTriggers::Ignore), (std::vector<std::string>{"Box", "Ball"}));
    // The results come in registration order, not by distance: Pole at 2.5 is listed before Zone
    // at 2, because it was added first.
    EXPECT_EQ(names(2.6f), (std::vector<std::string>{"Box", "Ball", "Pole", "Zone"}));
    EXPECT_TRUE(world().OverlapSphere(Vec3(0.0f), -1.0f).empty());
}

}  // namespace
}  // namespace vk::physics_test
