/*
 * WriteChanges drops the changes, counts the call and reports success.
 */
#include "platform/store/memory_store.h"

namespace vk {

bool MemoryStore::WriteChanges(const StoreChanges&) {
    ++write_count_;
    return true;
}

}  // namespace vk
