/*
 * Calls TypeOf<> once for each component kind of the cash handling and discards the results, so
 * the calls serve only for their effect.
 */
#include "cash/cash_kinds.h"

#include "cash/atm.h"
#include "cash/atm_ai.h"
#include "cash/atm_customer_manager.h"
#include "cash/carried_cash_readout.h"
#include "cash/cash_deposit_filler.h"
#include "cash/cash_generator.h"
#include "cash/cash_to_gold_conversion.h"
#include "cash/cash_tray_open_close.h"
#include "cash/cashbutton_disable.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "cash/vault_meters_display.h"
#include "platform/core/reflect.h"

namespace vk {

// A new kind needs its header included above as well as a line here, since the headers supply the
// full classes that the template is given.
void RegisterCashKinds() {
    // One TypeOf<> line per kind of src/cash/.
    TypeOf<Counter>();
    TypeOf<RackManager>();
    TypeOf<PlayerObjectHolderManager>();
    TypeOf<CashTray_openClose>();
    TypeOf<Cashbutton_disable>();
    TypeOf<CarriedCashReadout>();
    TypeOf<VaultMetersDisplay>();
    TypeOf<CashGenerator>();
    TypeOf<CashDepositFiller>();
    TypeOf<CashToGoldConversion>();
    TypeOf<Atm>();
    TypeOf<ATMCustomerManager>();
    TypeOf<ATM_AI>();
}

}  // namespace vk
