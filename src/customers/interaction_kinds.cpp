// Describes the component kinds of the interaction points.
#include "core/task_arrows.h"
#include "customers/d_cash_emp_check.h"
#include "customers/interactable.h"
#include "customers/objectives_manager.h"
#include "customers/pick_drop_interaction.h"
#include "customers/special_customer.h"
#include "platform/core/reflect.h"

namespace vk {

// The calls are made for their effect, and the results are dropped. A new component kind of the
// interaction points needs a line of its own here to be described with the others.
void RegisterInteractionKinds() {
    TypeOf<Interactable>();
    TypeOf<DCashEmpCheck>();
    TypeOf<TaskArrows>();
    TypeOf<Objective>();
    TypeOf<ObjectivesManager>();
    TypeOf<PickDropInteraction>();
    TypeOf<SpecialCustomer>();
}

}  // namespace vk
