/*
 * Gives each test its own scratch directory and reads and writes whole files as raw bytes.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vk {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates concurrent test programs and the counter separates directories
    // within one, as in vk-test-4321-0 and vk-test-4321-1.
    path_ = std::filesystem::temp_directory_path() /
            ("vk-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a killed run may have left this name behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vk
