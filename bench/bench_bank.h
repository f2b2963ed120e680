// What the bank benches share: a working bank (every desk bought, the onboarding done, the bank
// not opened, so a bench brings its own crowd) and a host that keeps no log.
#pragma once

#include "platform/store/memory_store.h"
#include "sim/lib/sim_host.h"

namespace vk::bench {

inline void StoreWorkingBankFlags(MemoryStore& store) {
    for (const char* key : {"StartAmount", "FirstTime", "actionBTNonboard", "Clean", "AgainDeal",
                            "Scanner", "FirstAmount", "Unlock_W", "Unlock_L", "Unlock_LR",
                            "Unlock_B", "Unlock_I", "FirstTimeleaveOnboarding"})
        store.StoreInt(key, 1);
    store.StoreInt("num", 21);
}

inline SimHost::Options QuietHost() {
    SimHost::Options options;
    options.recordLog = false;
    return options;
}

}  // namespace vk::bench
