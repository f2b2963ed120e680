// What the working day asks of the spawner: the queues at the day end, the doors next morning.
#include "core/game_events.h"
#include "core/store_purchase.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"

namespace vk {

namespace {

// The onboarding opens the doors itself until its fourth step.
constexpr int kOpensOnNewDayAfterStep = 3;

}  // namespace

void CustomerManager::HearDayEvents() {
    EventBus& events = scene().events();
    events.Subscribe<QueuedCustomersAsked>(this, [this](const QueuedCustomersAsked& e) {
        if (!e.queued || scene().Instance<CustomerManager>() != this) return;
        *e.queued += ActiveCustomers() + ActiveWithdrawCustomers() + ActiveLoanCustomers() +
                     ActiveLoanRecCustomers() + ActiveBillCustomers() +
                     ActiveInvestmentCustomers();
    });
    events.Subscribe<NewDayBegan>(this, [this](const NewDayBegan&) {
        if (scene().Instance<CustomerManager>() != this) return;
        const auto* tracker = scene().Instance<storePurchase>();
        if (!tracker || tracker->OnBoardingNumber <= kOpensOnNewDayAfterStep) return;
        bankopen_already = false;
        allowCustomers = true;
        OpenShop();
    });
}

}  // namespace vk
