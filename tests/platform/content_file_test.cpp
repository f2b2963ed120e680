/*
 * Checks reading of JSON content with ContentReader and LoadJsonFile, with most of the weight on
 * failures: an error has to carry the file, the JSON path and the problem. The typed reads share
 * the text in kTable: one test reads values that must succeed, and a table of lambdas supplies the
 * reads that must throw. ErrorOf turns a thrown ContentError into a value whose parts can be
 * compared. The file tests write their inputs into a temporary folder that the fixture makes and
 * removes around each test.
 */
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "platform/content/content_file.h"

namespace vk {
namespace {

// Catches ContentError alone, so another kind of exception passes through and fails the test by
// itself. If fn returns normally, the failure is recorded without stopping the test, and the
// caller's comparisons go on with an empty error.
ContentError ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "no ContentError";
    return ContentError("", "", "");
}

// ---- Typed reads of tuning tables -------------------------------------------------------------

const char* const kTable = R"({
    "counters": [
        {"key": "Deposit", "limit": 5000, "rate": 1.25, "open": true, "spot": [1, 2, 3]},
        {"key": "Exchange", "limit": 2.5, "rate": 1e39, "open": 1, "spot": [1, 2], "extra": 0}
    ],
    "big": 9000000000,
    "a/b~c": {"x": null}
})";

TEST(ContentReaderTest, ReadsValuesAndDefaults) {
    const Json json = ParseJsonText(kTable, "tuning/counters.json");
    const ContentReader root(json, "tuning/counters.json");
    const ContentReader first = root["counters"].at(0);
    EXPECT_EQ(first.path(), "/counters/0");
    EXPECT_EQ(first["key"].String(), "Deposit");
    EXPECT_EQ(first["limit"].Int(), 5000);
    EXPECT_FLOAT_EQ(first["rate"].Float(), 1.25f);
    EXPECT_FLOAT_EQ(first["limit"].Float(), 5000.0f);  // an integer is a number too
    EXPECT_TRUE(first["open"].Bool());
    EXPECT_EQ(first["spot"].Vector(), Vec3(1, 2, 3));
    // 9000000000 is above 2147483647, the largest 32-bit int, so it needs the 64-bit read; Int()
    // on the same key is the "int too large" case below.
    EXPECT_EQ(root["big"].Int64(), 9000000000LL);
    // The default answers for an absent key and nothing else: "limit" is present, so 5000 wins
    // over 7. A present value of the wrong kind, or null, is still an error, as two cases below
    // show.
    EXPECT_EQ(first.Int("missing", 7), 7);
    EXPECT_EQ(first.Int("limit", 7), 5000);
    EXPECT_EQ(first.String("missing", "none"), "none");
    EXPECT_EQ(first.Vector("missing", Vec3(4)), Vec3(4));
    EXPECT_EQ(root["counters"].size(), 2u);
    // Members come in the order of the text, not sorted: "rate" stays ahead of "open". The paths
    // show that each member's reader knows its own place.
    std::vector<std::string> keys;
    for (const auto& [k, r] : first.Members()) keys.push_back(k + "@" + r.path());
    EXPECT_EQ(keys, (std::vector<std::string>{"key@/counters/0/key", "limit@/counters/0/limit",
                                              "rate@/counters/0/rate", "open@/counters/0/open",
                                              "spot@/counters/0/spot"}));
    EXPECT_NO_THROW(first.AllowOnly({"key", "limit", "rate", "open", "spot"}));
}

// One read that must fail, starting from the root of kTable. The path has to match in full, while
// the problem need only occur somewhere in the error's text.
struct BadRead {
    const char* name;
    std::function<void(const ContentReader&)> read;
    const char* path;
    const char* problem;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadRead& c, std::ostream* os) {
    *os << c.name;
}

class ContentReaderBadRead : public ::testing::TestWithParam<BadRead> {};

TEST_P(ContentReaderBadRead, NamesPathAndProblem) {
    const Json json = ParseJsonText(kTable, "tuning/counters.json");
    const ContentReader root(json, "tuning/counters.json");
    const ContentError e = ErrorOf([&] { GetParam().read(root); });
    EXPECT_EQ(e.file(), "tuning/counters.json");
    EXPECT_EQ(e.jsonPath(), GetParam().path) << e.what();
    EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.what();
}

// A missing key or element is reported at the container that lacks it ("/counters/0" for "limt"),
// but a bad value or an unknown key at its own path. Paths are JSON pointers, in which "~" is
// written "~0" and "/" is written "~1", so the key "a/b~c" becomes "/a~1b~0c".
const BadRead kBadReads[] = {
    {"missing key", [](const ContentReader& r) { r["counters"].at(0)["limt"]; }, "/counters/0",
     "missing \"limt\""},
    {"index past the end", [](const ContentReader& r) { r["counters"].at(2); }, "/counters",
     "needs an element 2 but has 2"},
    {"member of an array", [](const ContentReader& r) { r["counters"]["key"]; }, "/counters",
     "expected an object, got an array"},
    {"int with a fraction", [](const ContentReader& r) { r["counters"].at(1)["limit"].Int(); },
     "/counters/1/limit", "expected an integer, got a number with a fraction (2.5)"},
    {"int too large", [](const ContentReader& r) { r["big"].Int(); }, "/big", "out of range"},
    {"optional int of the wrong kind",
     [](const ContentReader& r) { r["counters"].at(0).Int("key", 3); }, "/counters/0/key",
     "expected an integer, got a string"},
    {"float too large", [](const ContentReader& r) { r["counters"].at(1)["rate"].Float(); },
     "/counters/1/rate", "too large for a float"},
    {"bool given a number", [](const ContentReader& r) { r["counters"].at(1)["open"].Bool(); },
     "/counters/1/open", "expected true or false, got an integer"},
    {"short vector", [](const ContentReader& r) { r["counters"].at(1)["spot"].Vector(); },
     "/counters/1/spot", "got an array of 2"},
    {"vector element", [](const ContentReader& r) { r["counters"].at(0)["key"].Vector(); },
     "/counters/0/key", "expected a vector [x, y, z], got a string"},
    {"unknown key",
     [](const ContentReader& r) {
         r["counters"].at(1).AllowOnly({"key", "limit", "rate", "open", "spot"});
     },
     "/counters/1/extra", "unknown key \"extra\""},
    {"escaped key in the path", [](const ContentReader& r) { r["a/b~c"]["x"].String(); },
     "/a~1b~0c/x", "expected a string, got null"},
    {"string given null", [](const ContentReader& r) { r["a/b~c"].String("x", "d"); }, "/a~1b~0c/x",
     "got null"},
};

INSTANTIATE_TEST_SUITE_P(Content, ContentReaderBadRead, ::testing::ValuesIn(kBadReads),
                         [](const ::testing::TestParamInfo<BadRead>& p) {
                             // Test names may hold only letters, digits and underscores, so "int
                             // with a fraction" becomes "int_with_a_fraction". Case names must
                             // stay distinct after this change, because GoogleTest rejects
                             // duplicates.
                             std::string n = p.param.name;
                             for (char& ch : n) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have; hence the cast.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

// ---- Files ------------------------------------------------------------------------------------

class JsonFileTest : public ::testing::Test {
  protected:
    JsonFileTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vk_content_XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the real
        // folder name is known only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
    }
    ~JsonFileTest() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    std::filesystem::path dir_;
};

TEST_F(JsonFileTest, ReadsCommentedFiles) {
    const Json json =
        LoadJsonFile(Write("t.json", "// tuning\n{\"a\": [1, /* two */ 2]}\n"), "t.json");
    EXPECT_EQ(json["a"], Json::array({1, 2}));
}

TEST_F(JsonFileTest, BrokenFilesNameTheirProblem) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* path;
        const char* problem;
    };
    const Case cases[] = {
        {"missing", nullptr, "", "file not found"},
        {"empty", "", "", "invalid JSON at line 1, column 1"},
        {"cut short", "{\n  \"a\": [1,\n", "", "invalid JSON at line 3, column 1"},
        {"bad literal", "{\"a\": 1,\n \"b\": tru }", "", "invalid JSON at line 2, column 10"},
        {"duplicate nested key", R"({"a": [{}, {"b": 1, "c": 2, "b": 3}]})", "/a/1/b",
         "\"b\" is written twice"},
        {"duplicate after nested arrays", R"({"a": [[1], [2]], "x": {"y": [0, {"z": 1, "z": 1}]}})",
         "/x/y/1/z", "written twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".json";
        // A null text writes nothing, so the path leads to no file, while "" writes an empty file;
        // the two must give different problems.
        const std::filesystem::path file = c.text ? Write(name, c.text) : dir_ / name;
        // The display name differs from the real path on disk, so the check on file() proves that
        // errors use the name passed in.
        const ContentError e = ErrorOf([&] { LoadJsonFile(file, "tuning/" + name); });
        EXPECT_EQ(e.file(), "tuning/" + name);
        EXPECT_EQ(e.jsonPath(), c.path);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    // A folder is not a file; without a display name the path names the file.
    const ContentError folder = ErrorOf([&] { LoadJsonFile(dir_); });
    EXPECT_EQ(folder.file(), dir_.generic_string());
    EXPECT_EQ(std::string(folder.what()), dir_.generic_string() + ": is a folder, not a file");
}

}  // namespace
}  // namespace vk
