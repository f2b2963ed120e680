/*
 * Checks that component fields can be written through the type registry by name, and that what
 * such writes or a copy change shows up in collision results. The registry turns a name into a
 * type, the type makes a component and finds its fields, and each field's setter and getter carry
 * the value in and out. The later tests use the colliders of the fixture's scene, first comparing
 * cached shapes with fresh geometry, then casting rays in the world.
 */
#include "physics_scene.h"
#include "platform/core/same_bits.h"
#include "platform/physics/camera.h"
#include "platform/physics/character_controller.h"

namespace vk::physics_test {
namespace {

struct RegistryTest : ::testing::Test, PhysicsScene {};

// Content sets these by name; a field left out of the registry silently keeps its default.
TEST_F(RegistryTest, ContentCanSetEveryFieldByName) {
    struct Case {
        const char* kind;
        std::vector<std::pair<const char*, Value>> fields;
    };
    const Case cases[] = {
        {"BoxCollider", {{"center", Vec3(1, 2, 3)}, {"isTrigger", true}, {"size", Vec3(4, 5, 6)}}},
        {"SphereCollider", {{"center", Vec3(1, 0, 0)}, {"isTrigger", true}, {"radius", 2.5f}}},
        {"CapsuleCollider",
         {{"center", Vec3(0, 1, 0)},
          {"isTrigger", false},
          {"radius", 0.25f},
          {"height", 3.0f},
          {"direction", 2}}},
        {"CharacterController",
         {{"center", Vec3(0, 1, 0)},
          {"radius", 0.4f},
          {"height", 1.8f},
          {"stepOffset", 0.25f},
          {"slopeLimit", 50.0f},
          {"skinWidth", 0.02f}}},
        {"Camera", {{"fieldOfView", 45.0f}, {"nearClipPlane", 0.1f}, {"farClipPlane", 300.0f}}},
    };
    // Make sure each kind has described itself.
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<CharacterController>();
    TypeOf<Camera>();
    // The value makes a full trip: the kind is looked up by its string, a loose component is made
    // outside any scene, and each field is set and read back. Comparing the text forms lets one
    // check serve Vec3, bool, float and int alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TypeInfo* type = TypeRegistry::Get().Find(std::string_view(c.kind));
        ASSERT_NE(type, nullptr);
        std::unique_ptr<Component> made = type->create();
        for (const auto& [name, value] : c.fields) {
            const FieldInfo* f = type->FindField(name);
            ASSERT_NE(f, nullptr) << name;
            ASSERT_TRUE(f->set(*made, value)) << name;
            EXPECT_EQ(ValueToText(f->get(*made)), ValueToText(value)) << name;
        }
    }
}

// Content and scenarios write the shape's fields by name; the shape the world caches must follow
// each write, and a write of the very same value must not count as a change.
TEST_F(RegistryTest, AWriteByNameReachesTheCachedShape) {
    struct Case {
        const char* field;
        Value value;
    };
    struct Kind {
        Collider* collider;
        std::vector<Case> writes;
    };
    // Each value differs from what the collider holds at that moment, because the loop expects the
    // stamp and the version to grow on the first write. A value equal to the present one would
    // fail there.
    const Kind kinds[] = {
        {&Box("Box", {0, 0, 0}, Vec3(1.0f)),
         {{"center", Vec3(0, 1, 0)}, {"size", Vec3(2, 3, 4)}, {"isTrigger", true}}},
        {&Sphere("Ball", {5, 0, 0}, 0.5f), {{"center", Vec3(1, 0, 0)}, {"radius", 2.0f}}},
        {&Capsule("Pole", {10, 0, 0}, 0.25f, 2.0f),
         {{"center", Vec3(0, 0, 1)}, {"radius", 0.5f}, {"height", 4.0f}, {"direction", 2}}},
        {&Place("Walker", {15, 0, 0}).AddComponent<CharacterController>(),
         {{"center", Vec3(0, 1, 0)}, {"radius", 0.3f}, {"height", 1.5f}}},
    };
    for (const Kind& k : kinds) {
        Collider& c = *k.collider;
        const TypeInfo& type = c.Type();
        for (const Case& w : k.writes) {
            SCOPED_TRACE(type.name + "." + w.field);
            const FieldInfo* f = type.FindField(w.field);
            ASSERT_NE(f, nullptr);
            // Both counters are copied before the write, so the comparison afterwards is against
            // the old numbers.
            const std::uint64_t version = c.Shape().version;
            const std::uint64_t stamp = c.fieldsStamp();
            ASSERT_TRUE(f->set(c, w.value));
            EXPECT_GT(c.fieldsStamp(), stamp);
            const Collider::CachedShape& after = c.Shape();
            EXPECT_GT(after.version, version);
            // The cached bounds must equal bounds computed anew from the geometry bit for bit, so
            // a stale cache fails however small the difference is.
            EXPECT_TRUE(SameBits(BoundsOf(c.Geometry()).min, after.bounds.min));
            EXPECT_TRUE(SameBits(BoundsOf(c.Geometry()).max, after.bounds.max));

            ASSERT_TRUE(f->set(c, w.value));
            EXPECT_EQ(c.Shape().version, after.version) << "the same value again is no change";
        }
    }
    // The box became a trigger volume through the write by name in the loop above.
    EXPECT_TRUE(kinds[0].collider->IsTriggerVolume());
    kinds[3].collider->SetIsTrigger(true);
    EXPECT_FALSE(kinds[3].collider->IsTriggerVolume()) << "a character is always a solid";
}

TEST_F(RegistryTest, ACopiedObjectCollidesLikeTheOriginal) {
    BoxCollider& box = Box("Counter", {0, 0, 5}, {2, 1, 1});
    box.SetCenter({0, 0, 1});
    box.SetIsTrigger(true);
    GameObject& copy = scene.Instantiate(box.gameObject(), {0, 0, 20}, QuatIdentity());
    const auto* copied = copy.GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isTrigger());
    // The copied box has its middle at z = 20 + 1 = 21 and its near face at 20.5, which is 10.5
    // from the ray's start. The original ends at z = 6.5, behind the start, so it cannot be the
    // one hit. No step runs first: the query must already see the new copy.
    auto hit = world().Raycast({0, 0, 10}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &copy);
    EXPECT_NEAR(hit->distance, 20.0f + 1.0f - 0.5f - 10.0f, 1e-5f);
    EXPECT_TRUE(world().Raycast({0, 0, 10}, kForward, 100.0f, kAllLayers, QueryTriggers::Ignore) ==
                std::nullopt);

    CharacterController& cc = Place("Player", Vec3(0.0f)).AddComponent<CharacterController>();
    // Operations called by name take their arguments as a list of Values, here the single motion
    // vector.
    const std::vector<Value> args{Value(Vec3(0, -1, 0))};
    clock.AdvanceFixed();
    EXPECT_TRUE(cc.CallOperation("Move", args)) << "scenarios can move a character by name";
}

}  // namespace
}  // namespace vk::physics_test
