// Every input the fuzzers ever broke the game with (tests/fuzz/regressions/TARGET) and every
// seed they start from, run through the same entry points in the ordinary builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace vk::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VK_SOURCE_DIR;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension = {}) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().filename() == ".gitkeep") continue;
        if (extension.empty() || e.path().extension() == extension) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

using Entry = Outcome (*)(const std::uint8_t*, std::size_t);

Outcome Feed(Entry entry, const std::string& input) {
    return entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// A kept finding's name says what the fixed code does with it: "refused-..." or "taken-...".
Outcome Expected(const fs::path& file) {
    return file.filename().string().starts_with("taken-") ? Outcome::Taken : Outcome::Refused;
}

struct TargetCase {
    const char* name;
    Entry entry;
};

class FuzzReplay : public testing::TestWithParam<TargetCase> {
  protected:
    static void SetUpTestSuite() { InitContent(kSource / "content"); }
};

TEST_P(FuzzReplay, KeptFindingsAreHandled) {
    const auto files = FilesIn(kSource / "tests/fuzz/regressions" / GetParam().name);
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        EXPECT_EQ(Feed(GetParam().entry, ReadAll(f)), Expected(f));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         testing::Values(TargetCase{"content", &Content},
                                         TargetCase{"scenario", &Scenario},
                                         TargetCase{"save", &Save}),
                         [](const auto& param) { return std::string(param.param.name); });

// The seeds must be inputs the targets read as meant: each content file in its own place, the
// kept scenarios, the save dumps.
TEST(FuzzSeeds, EveryContentFileLoadsInItsPlace) {
    InitContent(kSource / "content");
    const fs::path root = kSource / "content";
    for (const fs::path& f : FilesIn(root, ".json")) {
        const std::string name = fs::relative(f, root).generic_string();
        SCOPED_TRACE(name);
        EXPECT_EQ(Feed(&Content, "// " + name + "\n" + ReadAll(f)), Outcome::Taken);
    }
}

TEST(FuzzSeeds, ScenariosAndSaveDumpsRun) {
    const auto scripts = FilesIn(kSource / "tests/scenarios", ".vks");
    const auto saves = FilesIn(kSource / "tests/fuzz/seeds/save");
    ASSERT_FALSE(scripts.empty());
    ASSERT_FALSE(saves.empty());
    for (const fs::path& f : scripts) EXPECT_EQ(Feed(&Scenario, ReadAll(f)), Outcome::Taken) << f;
    for (const fs::path& f : saves) EXPECT_EQ(Feed(&Save, ReadAll(f)), Outcome::Taken) << f;
}

// The targets tell a refusal from a take, or the checks above would hold for anything.
TEST(FuzzSeeds, BrokenInputsAreRefused) {
    InitContent(kSource / "content");
    EXPECT_EQ(Feed(&Content, "{\"objects\": [{\"name\": 5}]}"), Outcome::Refused);
    EXPECT_EQ(Feed(&Content, "// ui/hud.json\n{\"objects\": 1}"), Outcome::Refused);
    EXPECT_EQ(Feed(&Scenario, "wait 1\n"), Outcome::Refused);
    EXPECT_EQ(Feed(&Save, "#app 7\nTotalMoney\tfloat\t5"), Outcome::Refused);
    EXPECT_EQ(Feed(&Save, "#loose\nTotalMoney\tdouble\t5"), Outcome::Refused);
    EXPECT_EQ(Feed(&Save, "TotalMoney\tfloat\t5\nDayCount\tint\tint:3"), Outcome::Taken);
}

}  // namespace
}  // namespace vk::fuzz
