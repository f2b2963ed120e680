// Describes the component kinds of staff.
#include "platform/core/reflect.h"
#include "staff/employees_manager.h"

namespace vk {

void RegisterStaffKinds() {
    TypeOf<EmployeesManager>();
}

}  // namespace vk
