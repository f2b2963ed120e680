#pragma once

// The content folder of the checkout the benchmarks were built in. Compiled into one file of
// its own, so the benchmarks' sources build the same in every checkout and a shared compiler
// cache serves them; they name it through VK_CONTENT_DIR.
namespace vk::bench_paths {

const char* ContentDir();

}  // namespace vk::bench_paths
