#include "cash/cash_kinds.h"

#include "cash/carried_cash_readout.h"
#include "cash/cash_tray_open_close.h"
#include "cash/cashbutton_disable.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterCashKinds() {
    // One TypeOf<> line per kind of src/cash/.
    TypeOf<Counter>();
    TypeOf<RackManager>();
    TypeOf<PlayerObjectHolderManager>();
    TypeOf<CashTray_openClose>();
    TypeOf<Cashbutton_disable>();
    TypeOf<CarriedCashReadout>();
}

}  // namespace vk
