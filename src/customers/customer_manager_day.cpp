// What the working day asks of the spawner: the queues at the day end, the doors each
// morning and once the ticket is bought, the pace once every desk is open.
#include "core/game_events.h"
#include "core/store_purchase.h"
#include "customers/customer_manager.h"
#include "customers/open_close_sign_animation.h"
#include "platform/core/first_part.h"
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
                     ActiveLoanRecCustomers() + ActiveBillCustomers() + ActiveInvestmentCustomers();
    });
    events.Subscribe<NewDayBegan>(this, [this](const NewDayBegan&) {
        if (scene().Instance<CustomerManager>() != this) return;
        const auto* tracker = scene().Instance<storePurchase>();
        if (!tracker || tracker->OnBoardingNumber <= kOpensOnNewDayAfterStep) return;
        bankopen_already = false;
        allowCustomers = true;
        OpenShop();
    });
    events.Subscribe<BankOpenWanted>(this, [this](const BankOpenWanted&) {
        if (FirstPart<CustomerManager>(scene()) != this) return;
        if (auto* sign = FirstPart<OpenCloseSignAnimation>(scene())) sign->open();
        OpenShop();
    });
    events.Subscribe<CustomersAdmittedAsked>(this, [this](const CustomersAdmittedAsked& e) {
        if (e.admitted && scene().Instance<CustomerManager>() == this) *e.admitted = allowCustomers;
    });
    events.Subscribe<CustomerPaceSet>(this, [this](const CustomerPaceSet& e) {
        if (FirstPart<CustomerManager>(scene()) == this) spawnInterval = e.spawnInterval;
    });
}

}  // namespace vk
