/*
 * Returns the folder path fixed by a macro at compile time.
 */
#include "bench_paths.h"

namespace vk::bench_paths {

const char* ContentDir() {
    return VK_CONTENT_DIR_VALUE;
}

}  // namespace vk::bench_paths
