#include "core/core_kinds.h"

#include "platform/core/reflect.h"

namespace vk {

void RegisterCoreKinds() {
    // One TypeOf<> line per kind of src/core/.
}

}  // namespace vk
