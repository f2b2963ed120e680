/*
 * Registers the core's component kinds by touching TypeOf for several directly, then handing the
 * day and level groups to their own registration functions.
 */
#include "core/core_kinds.h"

#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "core/bank_info.h"
#include "core/coin_animator.h"
#include "core/score_manager.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterCoreKinds() {
    // One TypeOf<> line per kind of src/core/.
    TypeOf<ScoreManager>();
    TypeOf<CoinAnimator>();
    TypeOf<BankInfo>();
    TypeOf<GameManager>();
    TypeOf<storePurchase>();
    RegisterDayKinds();
    RegisterLevelKinds();
}

}  // namespace vk
