// The checkout's content folder, compiled into this one file so the fuzz programs' own sources
// build the same in every checkout (a shared compiler cache then serves them).

#include "fuzz/fuzz_entries.h"

namespace vk::fuzz {

const char* DefaultContentDir() {
    return VK_CONTENT_DIR_VALUE;
}

}  // namespace vk::fuzz
