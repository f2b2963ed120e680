/*
 * Stretches the customer queues of a bench scene and refills its crowd, both through the scene's
 * CustomerManager.
 */
#include "app/client/bench_crowd.h"

#include "cash/departments.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace vk {

void LengthenQueues(Scene& scene, int spotsPerQueue) {
    CustomerManager* m = scene.Instance<CustomerManager>();
    if (!m) return;
    for (Countertype d : kCustomerDepartments) {
        std::vector<GameObject*>& row = m->spotRows[d];
        if (row.empty() || !row.back()) continue;
        // Each new spot goes one unit further along -z: a last spot at z = 2 is followed by 1, 0
        // and -1. An empty row is skipped above, having no spot to continue from.
        while (static_cast<int>(row.size()) < spotsPerQueue) {
            GameObject& spot = scene.Spawn("Spot", row.back()->transform().parent());
            spot.transform().SetPosition(row.back()->transform().position() - Vec3(0, 0, 1.0f));
            row.push_back(&spot);
        }
        m->capacities[d] = spotsPerQueue;
    }
}

int TopUpCustomers(Scene& scene, int crowd) {
    CustomerManager* m = scene.Instance<CustomerManager>();
    int alive = static_cast<int>(scene.FindObjectsOfType<CustomerAI>().size());
    if (!m) return alive;
    // The scene is searched once, then each spawn call counts as one more customer.
    for (; alive < crowd; ++alive) m->SpawnCustomer();
    return alive;
}

}  // namespace vk
