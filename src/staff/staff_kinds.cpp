// Describes the component kinds of staff and security.
#include "staff/staff_kinds.h"

#include "platform/core/reflect.h"
#include "staff/cleaner_ai.h"
#include "staff/cleaning.h"
#include "staff/cleaning_bot_controller.h"
#include "staff/cleaning_manager.h"
#include "staff/employees_manager.h"
#include "staff/security_ai_manager.h"
#include "staff/security_hire.h"
#include "staff/show_target.h"
#include "staff/theif_ai.h"
#include "staff/theif_manager.h"
#include "staff/trash_manager.h"

namespace vk {

// The list is kept by hand: a new kind needs its own line here and its header included above. One
// header can supply several kinds, as show_target.h does with ShowTarget, PatrolingAI and
// WayPoint. Nothing the calls may return is kept.
void RegisterStaffKinds() {
    TypeOf<EmployeesManager>();
    TypeOf<Cleaning>();
    TypeOf<CleaningManager>();
    TypeOf<CleaningBotController>();
    TypeOf<TrashManager>();
    TypeOf<CleanerAI>();
    TypeOf<OpenCleanerPurchasePanel>();
    TypeOf<checkonboarding>();
    TypeOf<TheifManager>();
    TypeOf<TheifAI>();
    TypeOf<SecurityAIManager>();
    TypeOf<SecurityAI>();
    TypeOf<HireSecurity>();
    TypeOf<OpenSecurityPurchasePanel>();
    TypeOf<ShowTarget>();
    TypeOf<PatrolingAI>();
    TypeOf<WayPoint>();
}

}  // namespace vk
