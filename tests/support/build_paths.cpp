/*
 * Returns the paths the build passes in as macros, falling back to a default client path when that
 * macro is undefined.
 */
#include "support/build_paths.h"

#ifndef VK_CLIENT_PATH_VALUE
#define VK_CLIENT_PATH_VALUE ""
#endif

namespace vk::build_paths {

const char* SourceDir() {
    return VK_SOURCE_DIR_VALUE;
}

const char* SimPath() {
    return VK_SIM_PATH_VALUE;
}

const char* ClientPath() {
    return VK_CLIENT_PATH_VALUE;
}

const char* CMakeCommand() {
    return VK_CMAKE_COMMAND_VALUE;
}

}  // namespace vk::build_paths
