// A real pointer on a customer: a touch that begins on the customer's own collider through the
// main camera counts, a mouse click too; one over the interface, on someone else or on a
// switched-off handler does not.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/task_arrows.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/terminal/terminal_bank.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/engine.h"
#include "platform/physics/camera.h"
#include "platform/ui/ui_layout.h"

namespace vk::terminal_test {
namespace {

constexpr float kCentreX = Input::kReferenceWidth / 2.0f;
constexpr float kCentreY = Input::kReferenceHeight / 2.0f;

class Tapping : public TerminalBank {
  protected:
    // A deposit customer standing just in front of the main camera, in the middle of the view.
    CustomerAI& InView() {
        CustomerAI& c = Queue(Countertype::Deposit);
        Camera* camera = Camera::main(scene());
        EXPECT_NE(camera, nullptr);
        const Transform& eye = camera->transform();
        c.transform().SetPosition(eye.position() + eye.forward() * 1.2f - Vec3(0.0f, 0.9f, 0.0f));
        return c;
    }
    Input& input() { return *scene().services().input; }
    void Touch(float x, float y, int pointer) {
        ASSERT_TRUE(input().SetPointer(pointer, x, y, true));
        game().Frames(1);
        ASSERT_TRUE(input().SetPointer(pointer, x, y, false));
        game().Frames(1);
    }
};

TEST_F(Tapping, TouchOrClickOnTheCustomerOpensTheTerminal) {
    for (int pointer : {0, Input::kMousePointer}) {
        SCOPED_TRACE(pointer);
        Load();
        CustomerAI& customer = InView();
        Seat();
        ASSERT_TRUE(customer.GetComponent<DealWith>()->HitByPointer(kCentreX, kCentreY, pointer));
        GameObject* hint = scene().Instance<TaskArrows>()->TapOnAi;
        ASSERT_NE(hint, nullptr);
        hint->SetActive(true);
        Touch(kCentreX, kCentreY, pointer);
        EXPECT_EQ(manager().curruntDealingCustomer, &customer);
        EXPECT_FALSE(hint->activeSelf());
        EXPECT_TRUE(customer.GetComponent<DealWith>()->OneTimeGetData);
    }
}

TEST_F(Tapping, TouchesThatMustNotCount) {
    Load();
    CustomerAI& customer = InView();
    Seat();
    DealWith& handler = *customer.GetComponent<DealWith>();

    // Beside the customer.
    Touch(60.0f, 60.0f, 0);
    EXPECT_EQ(manager().curruntDealingCustomer, nullptr);

    // On it, with the handler switched off.
    handler.SetEnabled(false);
    Touch(kCentreX, kCentreY, 0);
    EXPECT_EQ(manager().curruntDealingCustomer, nullptr);
    handler.SetEnabled(true);

    // On it, but over a panel of the interface.
    GameObject* pause = gm().panels.pausePopup;
    ASSERT_NE(pause, nullptr);
    pause->SetActive(true);
    ASSERT_NE(HitTestUI(scene(), kCentreX, kCentreY, input().screenWidth(), input().screenHeight()),
              nullptr);
    Touch(kCentreX, kCentreY, 0);
    EXPECT_EQ(manager().curruntDealingCustomer, nullptr);
    EXPECT_FALSE(handler.OneTimeGetData);
}

}  // namespace
}  // namespace vk::terminal_test
