// The content loader with one file of the content folder replaced by the input. A content
// error is the loader doing its job; anything else escaping the load, a crash or a sanitizer
// report is a finding.

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_entries.h"
#include "platform/base/analytics.h"
#include "platform/content/content_error.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/sim_host.h"

namespace vk::fuzz {
namespace {

namespace fs = std::filesystem;

struct ContentCopy {
    fs::path root;                             // the copy the loads read
    std::map<std::string, std::string> files;  // relative name -> original text
    std::string replaced;                      // the file the last input took the place of
};

ContentCopy& Copy() {
    static ContentCopy copy;
    return copy;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Finding("cannot write the content copy");
}

// "// ui/hud.json" on the first line picks the file; anything else means the main scene.
std::string ChosenFile(std::string_view text) {
    constexpr std::string_view kMain = "scenes/MainScene.json";
    if (!text.starts_with("// ")) return std::string(kMain);
    const std::size_t end = text.find('\n');
    std::string name(text.substr(3, end == std::string_view::npos ? text.size() - 3 : end - 3));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    return Copy().files.count(name) ? name : std::string(kMain);
}

}  // namespace

void InitContent(const fs::path& contentRoot) {
    ContentCopy& copy = Copy();
    if (!copy.root.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vk-fuzz-content-XXXXXX";
    if (!mkdtemp(pattern.data())) Finding("cannot make a temporary folder");
    copy.root = pattern;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Copy().root, ec);
    });
    fs::copy(contentRoot, copy.root, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(copy.root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        copy.files[fs::relative(entry.path(), copy.root).generic_string()] = ReadAll(entry.path());
    }
    if (!copy.files.count("scenes/MainScene.json")) Finding("the content folder has no main scene");
}

Outcome Content(const std::uint8_t* data, std::size_t size) {
    ContentCopy& copy = Copy();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!copy.replaced.empty()) WriteAll(copy.root / copy.replaced, copy.files[copy.replaced]);
    copy.replaced = ChosenFile(text);
    WriteAll(copy.root / copy.replaced, text);

    MemoryStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    SimHost host(store, analytics, video, GameScenes(copy.root),
                 SimHost::Options{.recordLog = false});
    try {
        std::string error;
        if (!host.Start("MainScene", error)) return Outcome::Refused;
        host.Frames(3);
    } catch (const ContentError& e) {
        // What the loader is for: the file's problem, named.
        if (std::string_view(e.what()).empty()) Finding("a content error without a message");
        return Outcome::Refused;
    }
    return Outcome::Taken;
}

}  // namespace vk::fuzz
