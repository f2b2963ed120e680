// Describes the component kinds of the desk terminal.
#include "customers/bill_pc_data.h"
#include "customers/deal_with.h"
#include "customers/deposit_data.h"
#include "customers/investment_pcdata.h"
#include "customers/loan_pc_data.h"
#include "customers/loan_recovery_pc.h"
#include "customers/pc_manager.h"
#include "customers/withdrawpc.h"
#include "platform/core/reflect.h"

namespace vk {

// The results are dropped, so the calls matter only for the type description each one asks for; a
// kind left out of this list is not described by this function.
void RegisterTerminalKinds() {
    TypeOf<DealWith>();
    TypeOf<DepositData>();
    TypeOf<Withdrawpc>();
    TypeOf<LoanPcData>();
    TypeOf<LoanRecoveryPc>();
    TypeOf<BillPcData>();
    TypeOf<investment_pcdata>();
    TypeOf<PcManager>();
}

}  // namespace vk
