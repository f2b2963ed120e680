// The build's include check (src/check_layers.cmake) on small made-up source trees: what it
// lets through and what stops the build.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Each Tree owns a fresh temporary folder: sources go under src, while the debts list and the
// stamp sit beside it, so the check never sees them as sources.
struct Tree {
    TempDir dir;
    std::filesystem::path src = dir / "src";

    void File(const std::string& path, const std::string& text) { WriteTextFile(src / path, text); }

    // Checks `folder` as the build does; the run's exit status and messages.
    ProgramRun Check(const std::string& folder, const std::string& allowed,
                     const std::string& debts = "") {
        const auto debtFile = dir / "debts.txt";
        // The list is written even when empty, so the script is always given a file that exists. A
        // second Check on the same Tree replaces the first one's debts.
        WriteTextFile(debtFile, debts);
        return RunProgram({VK_CMAKE_COMMAND, "-DFOLDER=" + folder, "-DSRC=" + src.string(),
                           "-DALLOWED=" + allowed,
                           "-DKNOWN=platform/base|platform/core|core|cash|customers|sim|sim/lib",
                           "-DDEBTS=" + debtFile.string(), "-DSTAMP=" + (dir / "stamp.ok").string(),
                           "-P", std::string(VK_SOURCE_DIR) + "/src/check_layers.cmake"});
    }
    // The stamp shows that some Check on this Tree passed, not which one, so it is read only where
    // a Tree is checked once.
    bool Passed() const { return std::filesystem::exists(dir / "stamp.ok"); }
};

// One source file and what the check should say about it. The file name may hold subfolders, as in
// deep/only.h, which still counts as part of cash.
struct Case {
    const char* name;
    const char* file;  // under src/cash
    const char* text;
    const char* debts;
    bool passes;
    const char* says;  // in the error when it fails
};

// Where two known folders match, the longer one must win: sim/lib/run.h fits both sim and sim/lib,
// and the error has to name sim/lib. Debts are judged only for the folder being checked, so an
// unused entry for core does not fail cash.
const Case kCases[] = {
    {"own and lower folders", "a.cpp",
     "#include \"cash/a.h\"\n#include \"core/b.h\"\n#include \"platform/core/scene.h\"\n"
     "#include <vector>\n#include \"gtest/gtest.h\"\n",
     "", true, ""},
    {"upward from a source", "a.cpp", "#include \"customers/desk.h\"\n", "", false,
     "cash/a.cpp: #include \"customers/desk.h\" reaches customers"},
    {"upward from a header no source includes", "deep/only.h",
     "#pragma once\n  #  include <customers/desk.h>\n", "", false,
     "cash/deep/only.h: #include \"customers/desk.h\" reaches customers"},
    {"a platform part not depended on", "a.cpp", "#include \"platform/base/log.h\"\n", "", false,
     "reaches platform/base"},
    {"the deeper of two folders", "a.cpp", "#include \"sim/lib/run.h\"\n", "", false,
     "reaches sim/lib"},
    {"out of its folder", "a.cpp", "#include \"../customers/desk.h\"\n", "", false,
     "climbs out of its folder"},
    {"a listed debt", "a.cpp", "#include \"customers/desk.h\"\n",
     "# old\ncash/a.cpp   customers/desk.h\n", true, ""},
    {"a debt paid off", "a.cpp", "#include \"core/b.h\"\n", "cash/a.cpp customers/desk.h\n", false,
     "cash/a.cpp customers/desk.h: listed in layer_debts.txt but no longer there"},
    {"another folder's debt", "a.cpp", "#include \"core/b.h\"\n", "core/x.cpp cash/a.h\n", true,
     ""},
};

class LayerCheck : public ::testing::TestWithParam<Case> {};

TEST_P(LayerCheck, PassesOnlyWhatTheDependenciesAllow) {
    const Case& c = GetParam();
    Tree t;
    t.File(std::string("cash/") + c.file, c.text);
    // customers, sim, sim/lib and platform/base are known to the script but not allowed here, so
    // including them must fail. A path of no known folder, such as gtest/gtest.h, passes.
    const ProgramRun run = t.Check("cash", "cash|core|platform/core", c.debts);
    EXPECT_EQ(run.exitCode == 0, c.passes) << run.out << run.err;
    // The stamp must agree with the exit status, since a stamp left by a failed run would look
    // like a pass.
    EXPECT_EQ(t.Passed(), c.passes);
    if (!c.passes) {
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Includes, LayerCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // rest is dropped: "a debt paid off" becomes "adebtpaidoff".
                             std::string n;
                             for (const char* s = p.param.name; *s; ++s) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (std::isalnum(static_cast<unsigned char>(*s))) n += *s;
                             }
                             return n;
                         });

TEST(LayerCheck, LeavesAFolderWithALibraryOfItsOwnToItsOwnCheck) {
    Tree t;
    // sim/lib has its own library: checking sim does not judge it.
    t.File("sim/lib/run.cpp", "#include \"customers/desk.h\"\n");
    t.File("sim/main.cpp", "#include \"sim/lib/run.h\"\n");
    const ProgramRun run = t.Check("sim", "sim|sim/lib");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The same tree is now judged as sim/lib, and the include that the first check passed over
    // stops this one.
    const ProgramRun lib = t.Check("sim/lib", "sim/lib|core");
    EXPECT_NE(lib.exitCode, 0);
    EXPECT_NE(lib.err.find("sim/lib/run.cpp: #include \"customers/desk.h\""), std::string::npos)
        << lib.err;
}

}  // namespace
}  // namespace vk
