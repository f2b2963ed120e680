// Game code reads saved numbers through LoadSavedInt / LoadSavedFloat. A raw store read is
// only for a flag tested against 0 or 1, where any stored value is one the game can handle;
// this check names each raw read that is not, so a new key joins the checked path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Folders of game code and of the bot, which plays over the same saves.
const char* const kFolders[] = {"core",     "cash",   "customers", "player",   "staff", "store",
                                "showroom", "stocks", "rewards",   "frontend", "scene", "sim/bot"};

// Reads that clamp for themselves, each with why.
const char* const kAllowed[] = {
    // The camera keeps its sensitivity within the slider's range and a NaN at the default.
    "rpg_camera.cpp: store->LoadFloat(kSensitivityKey, kDefaultSensitivity)",
};

bool Allowed(const std::string& file, const std::string& line) {
    for (const char* a : kAllowed) {
        const std::string allowed = a;
        const auto colon = allowed.find(": ");
        if (file == allowed.substr(0, colon) &&
            line.find(allowed.substr(colon + 2)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(SavedReads, GameCodeReadsNumbersThroughTheCheckedPath) {
    const std::regex raw(R"(\b(LoadInt|LoadFloat)\s*\()");
    const std::regex flag(R"(\bLoadInt\s*\([^;]*\)\s*(==|!=)\s*[01]\b)");
    std::vector<std::string> unchecked;
    int scanned = 0;
    for (const char* folder : kFolders) {
        const fs::path dir = fs::path(VK_SOURCE_DIR) / "src" / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            ++scanned;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (!std::regex_search(line, raw) || std::regex_search(line, flag)) continue;
                if (Allowed(entry.path().filename().string(), line)) continue;
                unchecked.push_back(fs::relative(entry.path(), VK_SOURCE_DIR).string() + ":" +
                                    std::to_string(n) + ": " + line);
            }
        }
    }
    EXPECT_GT(scanned, 50) << "the source folders were not found";
    std::string list;
    for (const std::string& u : unchecked) list += "\n  " + u;
    EXPECT_TRUE(unchecked.empty())
        << "saved numbers read around LoadSavedInt/LoadSavedFloat:" << list;
}

// The check itself tells a flag from a number.
TEST(SavedReads, TheCheckTellsAFlagFromANumber) {
    const std::regex flag(R"(\bLoadInt\s*\([^;]*\)\s*(==|!=)\s*[01]\b)");
    EXPECT_TRUE(std::regex_search(std::string("store->LoadInt(LockKey, 0) != 1"), flag));
    EXPECT_TRUE(std::regex_search(std::string("if (store->LoadInt(\"Ticket\") == 1)"), flag));
    EXPECT_FALSE(
        std::regex_search(std::string("dayCount = store->LoadInt(\"DayCount\", 1);"), flag));
    EXPECT_FALSE(std::regex_search(std::string("x = store->LoadInt(\"Level\") == 12;"), flag));
}

}  // namespace
}  // namespace vk
