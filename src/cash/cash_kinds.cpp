#include "cash/cash_kinds.h"

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterCashKinds() {
    // One TypeOf<> line per kind of src/cash/.
    TypeOf<Counter>();
    TypeOf<RackManager>();
}

}  // namespace vk
