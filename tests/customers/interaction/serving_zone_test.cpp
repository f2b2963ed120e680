// The serving zone in front of a desk: a customer standing in it becomes tappable (its DealWith
// on) and, unless a cashier works the desk, highlighted; leaving the zone undoes both.

#include "customers/d_cash_emp_check.h"
#include "interaction_game.h"
#include "platform/physics/capsule_collider.h"

namespace vk::testing {
namespace {

class ServingZone : public InteractionGame {
  protected:
    // A customer as the zone sees one: tagged, with a body, a tap handler and a highlight.
    GameObject& MakeCustomer(Vec3 at) {
        GameObject& c = scene().CreateObject("ZoneCustomer");
        c.tag = "Customer";
        c.transform().SetPosition(at);
        auto& body = c.AddComponent<CapsuleCollider>();
        body.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        body.SetRadius(0.3f);
        c.AddComponent<Outline>().SetEnabled(false);
        const TypeInfo* dealWith = TypeRegistry::Get().Find("DealWith");
        if (dealWith) c.Attach(dealWith->create());
        scene().Awaken(c);
        return c;
    }
    Component* TapHandler(GameObject& c) {
        const TypeInfo* dealWith = TypeRegistry::Get().Find("DealWith");
        return dealWith ? c.GetComponent(*dealWith) : nullptr;
    }
    // Spot 0 of a desk: the middle of its serving zone.
    Vec3 SpotOf(const char* desk) {
        return object(std::string(desk) + "/ServingZone").transform().position();
    }
    static bool Lit(GameObject& c) { return c.GetComponent<Outline>()->enabled(); }
};

TEST_F(ServingZone, SwitchesTheTapHandlerOnWhileTheCustomerStandsInIt) {
    StartPastOnboarding();
    GameObject& c = MakeCustomer({-2.5f, 0.0f, -5.0f});
    game.Frames(2);
    Component* handler = TapHandler(c);
    ASSERT_NE(handler, nullptr) << "customers carry DealWith";
    EXPECT_FALSE(handler->enabled()) << "a customer starts untappable";

    c.transform().SetPosition(SpotOf("DepositDesk"));
    game.Frames(2);
    EXPECT_TRUE(handler->enabled());
    EXPECT_TRUE(Lit(c));

    // One spot further back is outside the zone.
    c.transform().SetPosition(SpotOf("DepositDesk") - Vec3(0.0f, 0.0f, 1.0f));
    game.Frames(2);
    EXPECT_FALSE(handler->enabled());
    EXPECT_FALSE(Lit(c));
}

TEST_F(ServingZone, ACustomerOfAHiredDeskIsTappableButNotHighlighted) {
    StartPastOnboarding({{"Unlock_W", 1}});
    counter("WithdrawDesk").Hired = true;
    GameObject& c = MakeCustomer({2.5f, 0.0f, -5.0f});
    game.Frames(2);
    c.transform().SetPosition(SpotOf("WithdrawDesk"));
    game.Frames(2);
    ASSERT_NE(TapHandler(c), nullptr);
    EXPECT_TRUE(TapHandler(c)->enabled());
    EXPECT_FALSE(Lit(c));
}

TEST_F(ServingZone, ShowsTheTapHintOnceItWasGivenAndTheDepositDeskIsTaken) {
    StartPastOnboarding({{"TAP", 1}});
    GameObject& c = MakeCustomer({-7.5f, 0.0f, -5.0f});
    game.Frames(2);
    c.transform().SetPosition(SpotOf("LoanDesk"));
    game.Frames(2);
    EXPECT_FALSE(Shown("TapOnAi")) << "not before the player took the deposit desk";

    gm().Deposit = true;
    c.transform().SetPosition({-7.5f, 0.0f, -5.0f});
    game.Frames(2);
    c.transform().SetPosition(SpotOf("LoanDesk"));
    game.Frames(2);
    EXPECT_TRUE(Shown("TapOnAi"));
}

TEST_F(ServingZone, EveryCustomerDeskHasAZoneServingThatDesk) {
    StartPastOnboarding();
    for (const char* desk : {"DepositDesk", "WithdrawDesk", "LoanDesk", "RecoveryDesk", "BillsDesk",
                             "InvestmentDesk"}) {
        auto* zone = object(std::string(desk) + "/ServingZone").GetComponent<DCashEmpCheck>();
        ASSERT_NE(zone, nullptr) << desk;
        EXPECT_EQ(zone->DeskCounter(), &counter(desk)) << desk;
        EXPECT_FALSE(zone->CarLoanDesk);
    }
    EXPECT_TRUE(object("CarLoanDesk/ServingZone").GetComponent<DCashEmpCheck>()->CarLoanDesk);
}

}  // namespace
}  // namespace vk::testing
