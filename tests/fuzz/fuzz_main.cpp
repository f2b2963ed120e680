// libFuzzer's entry: VK_FUZZ_TARGET names which of the inputs this program takes.

#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* env = std::getenv("VAULTKEEPER_CONTENT");
    vk::fuzz::InitContent(env && *env ? std::filesystem::path(env)
                                      : std::filesystem::path(vk::fuzz::DefaultContentDir()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vk::fuzz::VK_FUZZ_TARGET(data, size);
    return 0;
}
