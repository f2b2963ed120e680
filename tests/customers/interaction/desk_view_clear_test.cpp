// Seated at a paying or taking desk, the front customer stands where a finger can reach it:
// no widget of the seated HUD lies over its body, on any screen shape.

#include "interaction_game.h"
#include "platform/physics/camera.h"
#include "platform/ui/ui_layout.h"

namespace vk::testing {
namespace {

struct DeskView {
    const char* seat;
    const char* frontSpot;
};

class DeskViews : public InteractionGame, public ::testing::WithParamInterface<DeskView> {};

TEST_P(DeskViews, LeaveTheFrontCustomerClearOfEveryWidget) {
    const DeskView& d = GetParam();
    StartPastOnboarding({{"Unlock_W", 1}, {"Unlock_L", 1}, {"DepositPC", 1}});
    SetLevel(6);
    ScanDone();
    point(d.seat).Interact();
    ASSERT_TRUE(gm().InSitState) << d.seat;
    game.Wait(2.0);  // the camera's glide to the desk view
    Camera* cam = Camera::main(scene());
    ASSERT_NE(cam, nullptr);
    const Vec3 spot = object(d.frontSpot).transform().position();
    const struct {
        float w, h;
    } screens[] = {{1920, 1080}, {1280, 720}, {1440, 1080}, {2400, 1080}};
    for (const auto& screen : screens) {
        // From the knees to the head, and a hand's width to either side.
        for (float height : {0.5f, 0.9f, 1.3f, 1.6f}) {
            for (float side : {-0.2f, 0.0f, 0.2f}) {
                const Vec3 at = spot + Vec3(side, height, 0.0f);
                const Vec3 s = cam->WorldToScreenPoint(at, screen.w, screen.h);
                ASSERT_GT(s.z, 0.0f);
                ASSERT_GE(s.x, 0.0f);
                ASSERT_LE(s.x, screen.w);
                const GameObject* widget = HitTestUI(scene(), s.x, s.y, screen.w, screen.h);
                EXPECT_EQ(widget, nullptr)
                    << d.seat << " on " << screen.w << "x" << screen.h << ": the customer at "
                    << height << " m lies under " << (widget ? widget->Path() : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, DeskViews,
                         ::testing::Values(DeskView{"DepositDesk/Seat", "BillingPoints/Spot0"},
                                           DeskView{"WithdrawDesk/Seat", "WithdrawPoints/Spot0"},
                                           DeskView{"LoanDesk/Seat", "LoanPoints/Spot0"}),
                         [](const ::testing::TestParamInfo<DeskView>& p) {
                             std::string n = p.param.seat;
                             return n.substr(0, n.find('/'));
                         });

}  // namespace
}  // namespace vk::testing
