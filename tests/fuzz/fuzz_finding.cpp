/*
 * Reports a failed check on stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_entries.h"

namespace vk::fuzz {

void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

}  // namespace vk::fuzz
