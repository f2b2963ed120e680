#include "cash/cash_kinds.h"

#include "platform/core/reflect.h"

namespace vk {

void RegisterCashKinds() {
    // One TypeOf<> line per kind of src/cash/.
}

}  // namespace vk
