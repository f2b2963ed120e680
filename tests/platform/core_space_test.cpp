/*
 * Pins down the conventions of the math and transform code: axis directions, rotation order, angle
 * ranges and how a child's pose follows its parent. The first tests call free functions with known
 * angles and vectors; the last builds a parent and child in a scene and changes the parent link.
 * Angles are in degrees.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

namespace vk {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Space, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Results are compared as plain numbers without wrapping, so 359.999 would fail where 0 is
    // expected. The 370 yaw must come back as 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},  // looking up reads as a pitch near
                                     // 360
        {{30, 45, 0}, {30, 45, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 200, 30}, {10, 200, 30}},
        {{0, 0, -5}, {0, 0, 355}},
        {{80, 370, 0}, {80, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(QuatToEuler(EulerToQuat(c.in)), c.out, 2e-3f);
    }
}

TEST(Space, LeftHandedYUpAxes) {
    // Yaw 90 turns forward to +x; the right-hand direction of an unrotated object is +x.
    ExpectNear(EulerToQuat({0, 90, 0}) * kForward, kRight);
    ExpectNear(EulerToQuat({0, 0, 0}) * kRight, kRight);
    // A positive pitch looks down.
    EXPECT_LT((EulerToQuat({30, 0, 0}) * kForward).y, 0.0f);
    // Roll is applied first, then pitch, then yaw.
    const Quat q = EulerToQuat({20, 30, 40});
    // The rightmost factor acts on the vector first: roll 40, then pitch 20, then yaw 30.
    const Quat composed = AngleAxis(30, kUp) * AngleAxis(20, kRight) * AngleAxis(40, kForward);
    // Three different non-zero components make a wrong order or axis show up in the result.
    ExpectNear(q * Vec3(0.3f, 0.5f, 0.7f), composed * Vec3(0.3f, 0.5f, 0.7f));
    ExpectNear(LookRotation(kRight) * kForward, kRight);
}

TEST(Space, AngleHelpers) {
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    // Adding 360 to so small a negative rounds to exactly 360 in float, which must still come out
    // as 0.
    EXPECT_FLOAT_EQ(NormalizeAngle360(-0.00001f), 0.0f);
    EXPECT_FLOAT_EQ(NormalizeAngle360(720), 0.0f);
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360; the result is not wrapped
    // to 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
}

TEST(Space, ParentedTransformsComposeAndKeepWorldPoseOnReparent) {
    test::CoreFixture f;
    GameObject& parent = f.scene.Spawn("P");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& child = f.scene.Spawn("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {11, 0, 0});
    ExpectNear(child.transform().forward(), kRight);
    // Without the second argument the world pose is kept, so the local values are rewritten to
    // (11, 0, 0) and yaw 90.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {11, 0, 0});
    ExpectNear(child.transform().eulerAngles(), {0, 90, 0}, 1e-3f);
    // Passing false keeps those local values instead. The parent's yaw of 90 turns (11, 0, 0) into
    // (0, 0, -11), and its position adds 10 on x.
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().position(), {10, 0, -11});
}

}  // namespace
}  // namespace vk
