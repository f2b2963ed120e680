// Game code reaches a part the build has through a typed call or an event, never by its kind
// name: a typo or a renamed kind would fail silently. Lookups by name stay for names from data
// and for parts still to come; the moment such a part lands, this test names the calls to turn
// into typed ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/type_info.h"
#include "scene/scene_catalog.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Folders whose names come from data: the engine itself, the scenario tools and the inspector.
const char* const kDataFolders[] = {"platform", "app", "sim/lib", "sim/savetool", "sim/hash"};

// Calls that stay on purpose, with why. Each must still exist (a stale entry fails too).
struct Kept {
    const char* file;
    const char* kind;
    const char* why;
};
// None today; an entry must say why a typed call or an event will not do.
const std::vector<Kept> kKept;

struct Hit {
    std::string file;
    std::string function;
    std::string kind;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string WithoutComments(const std::string& text) {
    static const std::regex comment(R"(//[^\n]*)");
    return std::regex_replace(text, comment, "");
}

// The lookups of the engine's kind_lookup.h, the registry's Find, and every helper in the
// scanned code that takes a kind name (so a new wrapper cannot hide a lookup).
std::set<std::string> LookupFunctions(const std::string& lookupHeader,
                                      const std::vector<std::string>& sources) {
    std::set<std::string> names{"Find"};
    static const std::regex declared(R"((\w+)\((?:Scene|GameObject|Component)[&*][^)]*\bkind\b)");
    for (std::sregex_iterator it(lookupHeader.begin(), lookupHeader.end(), declared), end;
         it != end; ++it)
        names.insert((*it)[1]);
    static const std::regex wrapper(R"((\w+)\([^();]*std::string_view kind\b)");
    for (const std::string& text : sources) {
        for (std::sregex_iterator it(text.begin(), text.end(), wrapper), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// Each call to a lookup whose first string argument is a literal.
std::vector<Hit> LiteralLookups(const std::string& file, const std::string& text,
                                const std::set<std::string>& functions) {
    std::vector<Hit> hits;
    static const std::regex call(R"re(\b(\w+)\s*\(([^;"()]|\([^;"()]*\))*"([A-Za-z_]\w*)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::string fn = (*it)[1];
        if (functions.count(fn)) hits.push_back({file, fn, (*it)[3]});
    }
    return hits;
}

TEST(KindLookupScan, TheScannerFindsLiteralKindsInLookupsAndNothingElse) {
    const std::string header =
        "Component* FindPart(Scene& scene, std::string_view kind);\n"
        "bool CallOn(GameObject* object, std::string_view kind, const std::string& op);\n";
    const std::string source =
        "int Count(Scene& s, std::string_view kind, int n) { return 0; }\n"
        "void F(Scene& s) {\n"
        "  FindPart(s, \"Alpha\");\n"
        "  CallOn(&thing(), \"Beta\", \"Op\");\n"
        "  Count(s,\n      \"Gamma\", 2);\n"
        "  TypeRegistry::Get().Find(\"Delta\");\n"
        "  store->StoreInt(\"Epsilon\", 1);\n"
        "  log().Info(\"FindPart\");\n"
        "}\n";
    const auto fns = LookupFunctions(header, {source});
    EXPECT_TRUE(fns.count("Count")) << "a wrapper taking a kind is a lookup too";
    std::vector<std::string> kinds;
    for (const Hit& h : LiteralLookups("x.cpp", source, fns)) kinds.push_back(h.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
}

TEST(KindLookupScan, NoGameCodeCallsAKindTheBuildHasByName) {
    RegisterGameTypes();
    const fs::path src = fs::path(VK_SOURCE_DIR) / "src";
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        bool data = false;
        for (const char* folder : kDataFolders)
            data = data || rel.rfind(std::string(folder) + "/", 0) == 0;
        if (!data) files.emplace_back(rel, WithoutComments(Slurp(entry.path())));
    }
    ASSERT_GT(files.size(), 50u) << "the game's sources were not found under " << src;

    std::vector<std::string> texts;
    for (const auto& [rel, text] : files) texts.push_back(text);
    const auto functions = LookupFunctions(Slurp(src / "platform/core/kind_lookup.h"), texts);
    ASSERT_TRUE(functions.count("CallPart") && functions.count("ReadPart"))
        << "the engine's lookups were not found";

    std::set<std::pair<std::string, std::string>> kept;
    for (const auto& [rel, text] : files) {
        for (const Hit& h : LiteralLookups(rel, text, functions)) {
            if (!TypeRegistry::Get().Find(h.kind)) continue;  // a part still to come
            bool allowed = false;
            for (const Kept& k : kKept) allowed = allowed || (h.file == k.file && h.kind == k.kind);
            if (allowed) {
                kept.insert({h.file, h.kind});
                continue;
            }
            ADD_FAILURE() << h.file << ": " << h.function << " names \"" << h.kind
                          << "\", which this build registers; call it typed or publish an event";
        }
    }
    for (const Kept& k : kKept) {
        EXPECT_TRUE(kept.count({k.file, k.kind}))
            << k.file << " no longer looks up " << k.kind << " by name; drop it from the list";
    }
}

}  // namespace
}  // namespace vk
