/*
 * Tests the open/closed sign as a timed turn of its panel and as the switch that lets customers
 * come. Each test makes a sign on a bare scene, calls it, steps the clock and measures the panel's
 * angle from either end of the half turn. The spawner created in SetUp shows whether the call
 * reached the customers as well.
 */
#include <gtest/gtest.h>

#include "customers/customer_manager.h"
#include "customers/open_close_sign_animation.h"
#include "platform/core/scene.h"
#include "support/bare_scene.h"

namespace vk::doors_test {
namespace {

struct Sign : ::testing::Test, test::BareScene {
    CustomerManager* spawner = nullptr;
    GameObject* panel = nullptr;

    OpenCloseSignAnimation& MakeSign(const std::string& name, float seconds = 1.0f) {
        GameObject& board = scene.CreateObject(name);
        // The fixture's panel is replaced on each call, so FromClosed and ToOpen measure the sign
        // made last.
        panel = &scene.CreateObject(name + "Panel", &board.transform());
        auto& s = board.AddComponent<OpenCloseSignAnimation>();
        s.m_OpenSign = panel;
        s.m_ScaleDuration = seconds;
        scene.Awaken(board);
        return s;
    }
    void SetUp() override {
        spawner = &scene.Spawn("Spawner").AddComponent<CustomerManager>();
        // Starts off, so a true flag later can only come from the sign.
        spawner->allowCustomers = false;
    }
    // Degrees the panel has turned from closed, and how far it still is from open.
    float FromClosed() const {
        return AngleBetween(panel->transform().localRotation(), QuatIdentity());
    }
    float ToOpen() const {
        return AngleBetween(panel->transform().localRotation(), EulerToQuat(Vec3(0, 180, 0)));
    }
};

TEST_F(Sign, OpenTurnsTheSignAndLetsCustomersCome) {
    OpenCloseSignAnimation& sign = MakeSign("Sign", 1.0f);
    sign.open();
    EXPECT_TRUE(sign.BanKOpen);
    EXPECT_TRUE(spawner->allowCustomers);

    // Constant speed: a quarter of the time, a quarter of the turn.
    StepSeconds(0.25f);
    EXPECT_NEAR(FromClosed(), 45.0f, 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(FromClosed(), 90.0f, 0.5f);
    // 1.1 s in all, just past the 1 s turn, so the panel has reached its end and stopped.
    StepSeconds(0.6f);
    EXPECT_LT(ToOpen(), 0.01f);
    EXPECT_FALSE(sign.IsTurning());

    sign.Close();
    EXPECT_FALSE(sign.BanKOpen);
    EXPECT_FALSE(spawner->allowCustomers);
    StepSeconds(1.1f);
    EXPECT_LT(FromClosed(), 0.01f);
}

TEST_F(Sign, TurningAgainMidwayRestartsFromTheCurrentAngle) {
    OpenCloseSignAnimation& sign = MakeSign("Sign", 1.0f);
    sign.open();
    StepSeconds(0.25f);
    ASSERT_NEAR(FromClosed(), 45.0f, 0.5f);

    sign.open();
    EXPECT_NEAR(FromClosed(), 45.0f, 0.5f) << "jumped back to closed";
    // The remaining 135 degrees now take the whole turn time.
    StepSeconds(0.5f);
    EXPECT_NEAR(FromClosed(), 45.0f + 67.5f, 0.5f);

    sign.Close();
    StepSeconds(0.5f);
    // Close starts from 112.5 degrees and also takes the full second, so half the time leaves half
    // the angle, 56.25.
    EXPECT_NEAR(FromClosed(), 112.5f / 2.0f, 0.5f);
    StepSeconds(0.6f);
    EXPECT_LT(FromClosed(), 0.01f);
    EXPECT_FALSE(sign.BanKOpen);
}

TEST_F(Sign, ChangeSignTurnsWithoutOpeningTheBank) {
    OpenCloseSignAnimation& sign = MakeSign("Sign", 0.5f);
    // Only the picture turns here; the bank's flag and the spawner's stay as they were, unlike
    // with open().
    sign.ChangeSign(true);
    StepSeconds(0.6f);
    EXPECT_LT(ToOpen(), 0.01f);
    EXPECT_FALSE(sign.BanKOpen);
    EXPECT_FALSE(spawner->allowCustomers);
}

TEST_F(Sign, TheLastSignMadeIsTheOneTheBankUses) {
    OpenCloseSignAnimation& first = MakeSign("First");
    EXPECT_EQ(scene.Instance<OpenCloseSignAnimation>(), &first);
    OpenCloseSignAnimation& second = MakeSign("Second");
    EXPECT_EQ(scene.Instance<OpenCloseSignAnimation>(), &second);
}

TEST_F(Sign, WithoutASpawnerTheSignStillTurns) {
    // The fixture's spawner pointer must not be used after this; open() then has no
    // CustomerManager to switch on.
    scene.Destroy(spawner->gameObject());
    Step();
    OpenCloseSignAnimation& sign = MakeSign("Sign", 0.5f);
    sign.open();
    StepSeconds(0.6f);
    EXPECT_TRUE(sign.BanKOpen);
    EXPECT_LT(ToOpen(), 0.01f);
}

}  // namespace
}  // namespace vk::doors_test
