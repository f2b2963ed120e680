// The vault's meters board: shown in the staff area by the cash table and the vault, hidden in
// the hall, outside and at a terminal, and drawn under the day's covers.

#include "cash/vault_meters_display.h"
#include "cash_bank.h"
#include "core/game_manager.h"
#include "platform/ui/ui_rect.h"

namespace vk::testing {
namespace {

using VaultMeters = CashBank;

TEST_F(VaultMeters, TheBoardShowsOnlyInTheStaffAreaAndNotAtATerminal) {
    Begin();
    auto* display = scene().FindObjectOfType<VaultMetersDisplay>(true);
    ASSERT_NE(display, nullptr);
    GameObject* player = scene().Find("Player");
    GameObject* panel = scene().Find("VaultMetersPanel");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(panel, nullptr);
    // Play starts on the street: nothing of the board shows.
    EXPECT_FALSE(display->Wanted());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);

    struct Case {
        const char* where;
        Vec3 at;
        bool shown;
    };
    const Case cases[] = {
        {"by the cash table", {1.06f, 0.0f, 11.0f}, true},
        {"in the vault", {15.5f, 0.0f, 12.5f}, true},
        {"in front of the vault, behind the desks", {15.5f, 0.0f, 7.4f}, true},
        {"in the hall among the queues", {0.0f, 0.0f, -2.0f}, false},
        {"on the street", {0.0f, 0.0f, -17.5f}, false},
        {"past the vault's far wall", {25.0f, 0.0f, 12.0f}, false},
    };
    for (const Case& c : cases) {
        player->transform().SetPosition(c.at);
        EXPECT_EQ(display->Wanted(), c.shown) << c.where;
    }

    // It pops in over a few frames and stays shown, what the meters say untouched.
    player->transform().SetPosition({1.06f, 0.0f, 11.0f});
    const std::string before =
        scene().Find("VaultMetersPanel/VaultMeter/AmountText")->GetComponent<Text>()->text;
    game.Wait(0.5);
    ASSERT_TRUE(display->Wanted()) << "the player stayed by the table";
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(scene().Find("VaultMetersPanel/VaultMeter/AmountText")->GetComponent<Text>()->text,
              before);

    // Seated at a desk the terminal has the screen.
    scene().FindObjectOfType<GameManager>(true)->InSitState = true;
    EXPECT_FALSE(display->Wanted());
    game.Wait(0.5);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
}

TEST_F(VaultMeters, TheBoardDrawsUnderTheDayPanelsAndTheLoadingCover) {
    Begin();
    const auto order = [&](const char* root) {
        GameObject* o = scene().Find(root);
        EXPECT_NE(o, nullptr) << root;
        const UIRect* r = o ? o->GetComponent<UIRect>() : nullptr;
        EXPECT_NE(r, nullptr) << root;
        return r ? r->sortOrder : 0;
    };
    // Roots draw by sort order; equal ones in scene order, which put the board over the cover.
    EXPECT_LT(order("VaultMetersPanel"), order("DayHud"));
}

}  // namespace
}  // namespace vk::testing
