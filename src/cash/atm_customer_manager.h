#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace vk {

class Counter;
class ObjectTemplate;

// The one spawner of ATM customers. Each spawnNewC starts a chain: a customer appears 10 to
// 15 s later, and when it has taken its cash it starts the next one, while the bank admits
// customers.
class ATMCustomerManager : public Component {
    VK_COMPONENT(ATMCustomerManager)
  public:
    std::vector<const ObjectTemplate*> customerTemplates;
    GameObject* ATM = nullptr;  // carries the Atm
    GameObject* ATMPos = nullptr;
    GameObject* endPos = nullptr;
    GameObject* StartPosition = nullptr;
    // The facing of a customer at the machine (the interaction arrows' marker).
    GameObject* AtmAiRotatiion = nullptr;
    float Customer_Wait_Time = 3.0f;
    Counter* Vault = nullptr;

    void Awake() override;

    void spawnNewC();
    // Whether the bank's customer spawner admits customers now.
    bool CustomersAdmitted() const;
    // ATM customers walking in the bank now.
    int ActiveCustomers() const;

    static void Reflect(TypeBuilder<ATMCustomerManager>& t);

  private:
    Routine CustomerRoutine();
};

}  // namespace vk
