// The scenario commands `tap` and `look` act through the game's own paths: a tap is the
// customer's touch handling, a look aims the player's look ray.

#include "interaction_game.h"
#include "platform/physics/capsule_collider.h"

namespace vk::testing {
namespace {

// Runs short scenario scripts against the started game and checks the exit code and the exact
// message. Run hands each script over under the name "p.vks", so a failure on its first line is
// reported as "p.vks:1:". The tap test builds its customer by hand in the deposit zone, after the
// player has taken the desk, instead of waiting for one to walk in.
class PointerCommands : public InteractionGame {
  protected:
    ScenarioOutcome Run(const char* script) { return game.RunScenario(script, "p.vks"); }

    // A customer standing in the deposit desk's serving zone.
    GameObject& CustomerAtDeposit() {
        GameObject& c = scene().CreateObject("TapCustomer");
        c.tag = "Customer";
        c.transform().SetPosition(object("DepositDesk/ServingZone").transform().position());
        auto& body = c.AddComponent<CapsuleCollider>();
        body.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        body.SetRadius(0.3f);
        // The handler is found by its registered name, so this file needs no header for it.
        if (const TypeInfo* dealWith = TypeRegistry::Get().Find("DealWith"))
            c.Attach(dealWith->create());
        // Waking comes last, once the tag, the position, the body and the handler are all set.
        scene().Awaken(c);
        return c;
    }
};

TEST_F(PointerCommands, LookShowsWhatThePointOffers) {
    StartPastOnboarding();
    // The lines build on each other: the look makes the machine the current item, which brings up
    // the button that the press needs to open the panel.
    const ScenarioOutcome ok =
        Run("look TokenMachine\n"
            "expect field Player:interactableRaycast currentItem TokenMachine\n"
            "expect active actionBTN true\n"
            "press actionBTN\n"
            "expect active Ticket_Panel true\n");
    EXPECT_EQ(ok.exitCode, kScenarioPassed) << ok.message;
}

TEST_F(PointerCommands, LookFailsOnWhatTheLookRayCannotFind) {
    StartPastOnboarding();
    const ScenarioOutcome out = Run("look Hall/Floor\n");
    EXPECT_EQ(out.exitCode, kScenarioFailed);
    EXPECT_EQ(out.message,
              "p.vks:1: look Hall/Floor: the look ray cannot find Hall/Floor: it is inactive, off "
              "the interactable layer or without a collider switched on");
}

TEST_F(PointerCommands, TapReachesAServedCustomerOnlyThroughItsSwitchedOnHandler) {
    StartPastOnboarding();
    ScanDone();
    point("DepositDesk/Seat").Interact();
    game.Wait(1.5);  // the camera glides to the desk view
    GameObject& c = CustomerAtDeposit();
    const TypeInfo* dealWith = TypeRegistry::Get().Find("DealWith");
    ASSERT_NE(dealWith, nullptr);
    Component* handler = c.GetComponent(*dealWith);

    // No frame runs between this and the tap, so the serving zone has no chance to switch the
    // handler on first.
    handler->SetEnabled(false);
    ScenarioOutcome out = Run("tap TapCustomer\n");
    EXPECT_EQ(out.exitCode, kScenarioFailed);
    EXPECT_EQ(out.message,
              "p.vks:1: tap TapCustomer: the tap handler (DealWith) of TapCustomer is switched "
              "off: the customer is not standing in its desk's serving zone");

    game.Frames(2);  // the serving zone sees it arrive
    ASSERT_TRUE(handler->enabled());
    out = Run("tap TapCustomer\n");
    EXPECT_EQ(out.exitCode, kScenarioPassed) << out.message;

    // The desk is named in short here, but the message gives its path, "Desks/DepositDesk".
    out = Run("tap DepositDesk\n");
    EXPECT_EQ(out.exitCode, kScenarioFailed);
    EXPECT_EQ(out.message,
              "p.vks:1: tap DepositDesk: Desks/DepositDesk has no tap handler (DealWith): only "
              "customers can be tapped");
}

}  // namespace
}  // namespace vk::testing
