/*
 * Follows one special visitor through the running bank: it walks to the sofa, waits there against
 * a countdown, and leaves after its offer is accepted or its time runs out. Interacting opens the
 * popup only while the visitor is waiting; cancelling goes back to the wait, and watching the
 * video pays the offer. The fixture steps the game frame by frame and looks the visitor up afresh
 * on each access, because the object disappears during some tests. Most checks therefore start
 * with Seated, and GoneWithin comes last.
 */
#include <gtest/gtest.h>

#include <string>

#include "cash/countdown_text.h"
#include "cash/counter.h"
#include "core/score_manager.h"
#include "customers/special_customer.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace vk::testing {
namespace {

TestGame::Options Later() {
    TestGame::Options o;
    o.scene = "";
    return o;
}

// The real bank past its onboarding, with the visitor walking in from the street.
struct Visitor : ::testing::Test {
    TestGame game{Later()};

    void SetUp() override {
        // The progress values are stored before Start, so that the game already finds them when it
        // starts up.
        game.store().StoreInt("num", 21);
        game.store().StoreInt("StartAmount", 1);
        game.store().StoreInt("FirstTime", 1);
        game.Start();
        game.Frames(1);
    }
    Scene& scene() { return game.scene(); }
    SpecialCustomer* visitor() { return scene().FindObjectOfType<SpecialCustomer>(true); }
    GameObject& popup() { return *game.Object("SpecialOfferPopup"); }
    int vaultMoney() { return game.Object("Vault")->GetComponent<Counter>()->Money; }
    float cash() { return scene().Instance<ScoreManager>()->TotalCoins; }
    // Waits until the visitor sits; false when it never does.
    bool Seated() {
        // At 60 frames a second, 60 * 60 frames allow the walk one minute.
        for (int i = 0; i < 60 * 60 && !visitor()->isWaiting; ++i) game.Frames(1);
        return visitor()->isWaiting;
    }
    bool GoneWithin(double seconds) {
        // The lookup is repeated every frame and its null result ends the wait; a pointer kept
        // from before could outlive the visitor.
        for (int i = 0; i < seconds * 60 && visitor(); ++i) game.Frames(1);
        return visitor() == nullptr;
    }
};

TEST(VisitorCountdown, ReadsWholeMinutesAndSeconds) {
    struct Case {
        float left;
        const char* text;
    };
    // Fractions are cut off, not rounded: 75.4 becomes 75 seconds, 1 * 60 + 15, and 59.99 stays at
    // 00:59 instead of reaching 01:00.
    for (const Case& c : {Case{75.4f, "01:15"}, Case{120.0f, "02:00"}, Case{59.99f, "00:59"},
                          Case{0.5f, "00:00"}}) {
        EXPECT_EQ(cash::CountdownText(c.left), c.text) << c.left;
    }
}

TEST_F(Visitor, WalksToTheSofaSitsAndCountsDown) {
    ASSERT_NE(visitor(), nullptr);
    // On its way it cannot be dealt with, and the popup's buttons start nothing.
    visitor()->OnPlayerInteract();
    EXPECT_FALSE(popup().activeSelf());
    visitor()->OnPopupCancel();
    visitor()->OnPopupWatchVideo();
    EXPECT_FALSE(visitor()->isWaiting);
    EXPECT_FALSE(visitor()->isEngaged);

    ASSERT_TRUE(Seated());
    const Vec3 seat = game.Object("SofaTarget")->transform().position();
    EXPECT_LT(glm::distance(visitor()->transform().position(), seat), 0.3f);
    game.Wait(1.0);
    EXPECT_TRUE(game.Object("SpecialVisitor/Countdown")->activeSelf());
    EXPECT_LT(visitor()->timer, 120.0f);
    EXPECT_EQ(visitor()->TimerText->text, cash::CountdownText(visitor()->timer));
}

TEST_F(Visitor, TheOpenPopupPausesTheCountdownAndDecliningResumesIt) {
    ASSERT_TRUE(Seated());
    visitor()->timer = 30.0f;
    visitor()->OnPlayerInteract();
    EXPECT_TRUE(popup().activeSelf());
    game.Wait(10.0);
    // Exact equality is meant: while the popup is open, not even one frame's time may be taken
    // off.
    EXPECT_FLOAT_EQ(visitor()->timer, 30.0f);

    visitor()->OnPopupCancel();
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_TRUE(visitor()->isWaiting);
    game.Wait(1.0);
    // The tolerance of 0.05 s is about three frames at 60 a second, which covers where the
    // countdown resumes and stops.
    EXPECT_NEAR(visitor()->timer, 29.0f, 0.05f);
}

TEST_F(Visitor, AcceptingPaysTheOfferIntoTheVaultAndTheVisitorLeaves) {
    ASSERT_TRUE(Seated());
    const int vault = vaultMoney();
    const float before = cash();
    visitor()->OnPlayerInteract();
    visitor()->OnPopupWatchVideo();
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_TRUE(visitor()->isEngaged);
    // The offer is booked in two places, as whole money in the vault and as a float in the
    // player's total, and both must grow by the same amount.
    EXPECT_EQ(vaultMoney(), vault + SpecialCustomer::kOfferCash);
    EXPECT_FLOAT_EQ(cash(), before + SpecialCustomer::kOfferCash);
    EXPECT_TRUE(game.Logged("Player received 3000 cash"));

    // A second press of either button changes nothing.
    visitor()->OnPlayerInteract();
    visitor()->OnPopupWatchVideo();
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_EQ(vaultMoney(), vault + SpecialCustomer::kOfferCash);
    EXPECT_TRUE(GoneWithin(60.0));
}

TEST_F(Visitor, WhenTheTimeIsUpItLeavesWithoutAnOffer) {
    ASSERT_TRUE(Seated());
    const int vault = vaultMoney();
    // Shortened so that the one second below runs it out, without waiting for the full countdown.
    visitor()->timer = 0.5f;
    game.Wait(1.0);
    EXPECT_FALSE(visitor()->isWaiting);
    EXPECT_FALSE(game.Object("SpecialVisitor/Countdown")->activeSelf());
    visitor()->OnPlayerInteract();
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_TRUE(GoneWithin(60.0));
    // Read only after the visitor has gone, so a payment made on its way out would show too.
    EXPECT_EQ(vaultMoney(), vault);
    EXPECT_FALSE(game.Logged("Player received 3000 cash"));
}

}  // namespace
}  // namespace vk::testing
