#pragma once

// Where this build keeps the repository and its programs. The paths are compiled into one
// file instead of every test's command line, so the other test sources build the same in any
// checkout and a compiler cache shared between checkouts serves them. The tests name them
// through VK_SOURCE_DIR, VK_SIM_PATH, VK_CLIENT_PATH and VK_CMAKE_COMMAND.
namespace vk::build_paths {

const char* SourceDir();
const char* SimPath();
const char* ClientPath();  // empty when this build has no window client
const char* CMakeCommand();

}  // namespace vk::build_paths
