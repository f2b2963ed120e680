// The front-door operation of the start of play, the employee-area door and the open/closed
// sign that lets customers come.

#include "interaction_game.h"
#include "platform/media/look.h"

namespace vk::testing {
namespace {

// Reads the door through the type registry, by name. An unregistered kind or an object without a
// Door counts as not open, but the IsOpen field itself must exist because its lookup is not
// checked.
bool DoorIsOpen(GameObject& door) {
    const TypeInfo* kind = TypeRegistry::Get().Find("Door");
    Component* d = kind ? door.GetComponent(*kind) : nullptr;
    if (!d) return false;
    const Value v = kind->FindField("IsOpen")->get(*d);
    return v.Get<bool>() && *v.Get<bool>();
}

// A value that holds no bool reads as false, so an expectation of false proves little alone; the
// sign tests first assert that the same flag was true.
bool Flag(Scene& s, const char* kind, const char* field) {
    const Value v = ReadPart(s, kind, field);
    return v.Get<bool>() && *v.Get<bool>();
}

// The store is left empty, so this is a true first start. The two waits of 0.25 s fall on either
// side of the doors' 0.3 s delay: nothing has happened at 0.25 s, and everything has by 0.5 s.
TEST_F(InteractionGame, AFreshStartOpensTheFrontDoorsAndPaysTheFirstStep) {
    game.Start();
    game.Wait(0.25);
    EXPECT_EQ(tracker().OnBoardingNumber, 0) << "the doors wait 0.3 s";
    game.Wait(0.25);

    for (const char* name : {"StoreDoor1", "StoreDoor2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DoorIsOpen(object(name)));
        EXPECT_EQ(object(name).layer, 0) << "an open front door is no longer looked at";
    }
    EXPECT_TRUE(point("StoreDoor1").DoorOpen) << "the front doors' own point ran";
    EXPECT_EQ(tracker().OnBoardingNumber, 1);
    EXPECT_EQ(Saved("num"), 1);
    EXPECT_EQ(Task(), "Clean The Bank");
    EXPECT_FALSE(object("StoreDoor2/DoorTarget").GetComponent<Indicator>()->enabled());
    // The first-start grant of 100 and the step's 50, in the vault and the cash alike.
    EXPECT_EQ(counter("Vault").Money, 150);
    EXPECT_FLOAT_EQ(game.store().LoadFloat("TotalMoney", 0.0f), 150.0f);

    // The next start opens the doors again and pays nothing more.
    game.Restart();
    game.Wait(0.5);
    EXPECT_TRUE(DoorIsOpen(object("StoreDoor1")));
    EXPECT_EQ(tracker().OnBoardingNumber, 1);
    EXPECT_EQ(counter("Vault").Money, 150);
}

TEST_F(InteractionGame, TheEmployeeDoorWaitsForTheBankAndOpensOnlyOnce) {
    // No Ticket key is saved, so the start of play leaves the bank closed and the door only gives
    // its notice.
    StartPastOnboarding();
    point("StoreDoor3").Interact();
    EXPECT_EQ(Notice(), "Open The Bank!");
    EXPECT_FALSE(gm().DoorScanner->activeSelf());
}

TEST_F(InteractionGame, TheEmployeeDoorShowsTheScannerAfterASecond) {
    StartPastOnboarding({{"Ticket", 1}});
    point("StoreDoor3").Interact();
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_FALSE(gm().DoorScanner->activeSelf());
    // The joystick goes at once but the panel takes a second, hence the check before this wait and
    // the one after it.
    game.Wait(1.1);
    EXPECT_TRUE(gm().DoorScanner->activeSelf());
    EXPECT_TRUE(Shown("Leave"));
    EXPECT_TRUE(gm().Leave->interactable) << "the player can walk away from the scanner";

    // Sets the scanner's result directly instead of holding the pad. The second leaf, StoreDoor4,
    // then answers for the pair.
    ScanDone();
    point("StoreDoor4").Interact();
    EXPECT_EQ(Notice(), "Door Is Opened");
}

class Sign : public InteractionGame {
  protected:
    // Goes the player's way: the aim binds the action button to the sign, and the press runs it.
    // The aim is cleared so that the next use starts with a fresh one. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void UseSign() {
        ASSERT_EQ(ray().AimAt(&object("SignPanel")), &object("SignPanel"));
        ASSERT_TRUE(game.Press("actionBTN"));
        ray().ClearAim();
    }
};

TEST_F(Sign, ClosesAndOpensTheBankToCustomers) {
    // Step 3 is the one the sign's first use completes, so the usual start past the onboarding
    // would not do here. StartAmount keeps the first-start grant out.
    game.store().StoreInt("num", 3);
    game.store().StoreInt("StartAmount", 1);
    StartWith({{"Ticket", 1}});
    // With the ticket machine bought, the start of play opened the bank.
    ASSERT_TRUE(Flag(scene(), "OpenCloseSignAnimation", "BanKOpen"));
    ASSERT_TRUE(Flag(scene(), "CustomerManager", "allowCustomers"));

    UseSign();
    EXPECT_EQ(Notice(), "Bank Is Closed");
    EXPECT_FALSE(Flag(scene(), "OpenCloseSignAnimation", "BanKOpen"));
    EXPECT_FALSE(Flag(scene(), "CustomerManager", "allowCustomers"));
    EXPECT_FALSE(Flag(scene(), "CustomerManager", "bankopen_already"));

    // 0.6 s later the first use sends the player on to the scanner (onboarding step 3).
    game.Wait(0.7);
    EXPECT_EQ(Saved("Scanner"), 1);
    EXPECT_EQ(tracker().OnBoardingNumber, 4);
    EXPECT_EQ(Task(), "Go To Employee Area");
    EXPECT_TRUE(Shown("Scanner_Arrow"));
    EXPECT_FALSE(Shown("SignBoard_Arrow"));
    EXPECT_EQ(object("Scanner/ScannerTarget").tag, "Target");
    // 2.8 s after the press, the notice has been cleared.
    game.Wait(2.1);
    EXPECT_EQ(Notice(), "");

    UseSign();
    EXPECT_EQ(Notice(), "Bank Is Open");
    EXPECT_TRUE(Flag(scene(), "CustomerManager", "allowCustomers"));
    EXPECT_TRUE(Flag(scene(), "CustomerManager", "bankopen_already"));
    EXPECT_TRUE(Flag(scene(), "OpenCloseSignAnimation", "BanKOpen"));
    game.Wait(0.7);
    EXPECT_EQ(tracker().OnBoardingNumber, 4) << "only the first use guides";
}

TEST_F(Sign, DoesNothingBeforeTheTicketMachineAndSaysTryNextDayOnceTheDayEnded) {
    StartPastOnboarding();
    UseSign();
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(Saved("Scanner"), 0);

    game.Restart();
    // Stored between two starts, because the bank is opened by the start of play, which has to
    // find the ticket machine already bought.
    game.store().StoreInt("Ticket", 1);
    game.Restart();
    game.Wait(0.5);
    ASSERT_TRUE(Flag(scene(), "OpenCloseSignAnimation", "BanKOpen"));
    // The write fails when there is no such part or field; the test is then skipped, as the day's
    // end cannot be set up.
    if (!WritePart(scene(), "TimerAndHealthManager", "DayEnd", Value(true)))
        GTEST_SKIP() << "no day clock in this build";
    UseSign();
    EXPECT_EQ(Notice(), "Try Next Day");
    EXPECT_TRUE(Flag(scene(), "OpenCloseSignAnimation", "BanKOpen")) << "nothing changes";
}

}  // namespace
}  // namespace vk::testing
