// The save tool as a person uses it: what it prints, what it changes, and how it fails.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_util.h"
#include "sim/savetool/save_tool.h"

namespace vk {
namespace {

using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

// Runs the save tool inside the test process with an argument list and two string streams, then
// compares the exit code, both outputs and the save file with what is expected. The fixture gives
// a test its own folder and a path_ where no file exists until the sample, a set command or a
// directly opened store makes one. Tests switch between the tool and SqliteStore on that path, so
// they close their own store before the tool runs. The expected codes are 0 for success, 1 for a
// missing key or unusable file and 2 for bad arguments or values.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// The first argument is the command, with no program name before it. No shell is involved, so an
// empty string or a trailing space reaches the tool as written.
ToolRun RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

class SaveTool : public ::testing::Test {
  protected:
    void WriteSample() {
        // Destroying this local store at the end of the function closes the save, so the tool is
        // the next to open it.
        auto store = SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged);
        store->StoreInt("Diamonds", -12);
        // 0.1f is not exactly 0.1. The dump must print the short text that reads back as the same
        // float, not its longer decimal expansion.
        store->StoreFloat("TotalMoney", 0.1f);
        store->StoreFloat("big", 3.0e38f);
        store->StoreString("CartData", "[{\"price\":5}]");
        // Tab, line break and backslash would each make a tab-separated line ambiguous, so key and
        // value here force the dump to escape them.
        store->StoreString("odd\tkey", "two\nlines\\and\ttab");
        store->StoreString("blank", "");
    }

    TempDir dir_;
    // Members are built in declaration order, so path_ has to stay below dir_.
    std::string path_ = (dir_ / "save.sqlite3").string();
};

// Keys sort by byte, which puts capitals first: "TotalMoney" comes before "big". The blank string
// still gets its line, ending right after the second tab.
TEST_F(SaveTool, DumpPrintsEveryKeySortedOneALine) {
    WriteSample();
    ToolRun run = RunTool({"dump", path_});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "CartData\tstring\t[{\"price\":5}]\n"
              "Diamonds\tint\t-12\n"
              "TotalMoney\tfloat\t0.1\n"
              "big\tfloat\t3e+38\n"
              "blank\tstring\t\n"
              "odd\\tkey\tstring\ttwo\\nlines\\\\and\\ttab\n");
}

// Unlike dump, get prints the bare value without key or kind. "diamonds" differs from a stored key
// only in case, so it must count as missing.
TEST_F(SaveTool, GetPrintsOneValueOrFailsForAMissingKey) {
    WriteSample();
    struct Case {
        const char* key;
        int code;
        const char* out;
        const char* err;
    };
    const std::vector<Case> cases = {
        {"Diamonds", 0, "-12\n", ""},
        {"TotalMoney", 0, "0.1\n", ""},
        {"CartData", 0, "[{\"price\":5}]\n", ""},
        {"diamonds", 1, "", "diamonds: no such key\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ToolRun run = RunTool({"get", path_, c.key});
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(SaveTool, SetWritesTheKindGivenAndDumpShowsIt) {
    struct Case {
        const char* kind;
        const char* text;
        StoreValue expected;
        const char* dumped;
    };
    // The ints are both ends of the 32-bit range, and 1e-45 is the smallest positive float.
    // "12abc" shows that text given as a string is not parsed as a number.
    const std::vector<Case> cases = {
        {"int", "2147483647", std::int32_t{2147483647}, "2147483647"},
        {"int", "-2147483648", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {"float", "0.1", 0.1f, "0.1"},
        {"float", "1e-45", std::numeric_limits<float>::denorm_min(), "1e-45"},
        {"float", "-0", -0.0f, "-0"},
        {"float", "inf", std::numeric_limits<float>::infinity(), "inf"},
        {"string", "12abc", std::string("12abc"), "12abc"},
        {"string", "", std::string(), ""},
    };
    // Every pass overwrites the same key, so the save holds one entry and the whole dump is one
    // line, whatever kind the previous pass left there.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        ToolRun set = RunTool({"set", path_, "slot", c.kind, c.text});
        ASSERT_EQ(set.code, 0) << set.err;
        auto store = SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged);
        ASSERT_TRUE(store->Get("slot").has_value());
        EXPECT_TRUE(SameStoredValue(*store->Get("slot"), c.expected));
        store.reset();
        // The text also tells -0 from 0, which compare equal as floats.
        EXPECT_EQ(RunTool({"dump", path_}).out,
                  std::string("slot\t") + c.kind + "\t" + c.dumped + "\n");
    }
}

TEST_F(SaveTool, SetCreatesAMissingSaveAndKeepsOtherKeys) {
    // The folder "new" does not exist yet, so the first set has to create it along with the save.
    const std::string path = (dir_ / "new" / "save.sqlite3").string();
    ASSERT_EQ(RunTool({"set", path, "a", "int", "1"}).code, 0);
    ASSERT_EQ(RunTool({"set", path, "b", "string", "x"}).code, 0);
    ASSERT_EQ(RunTool({"set", path, "a", "float", "2.5"}).code, 0);  // kind changes on overwrite
    EXPECT_EQ(RunTool({"dump", path}).out, "a\tfloat\t2.5\nb\tstring\tx\n");
}

TEST_F(SaveTool, BadValuesAreRejectedAndWriteNothing) {
    WriteSample();
    const std::string before = ReadBytes(path_);
    // 2147483648 is one past the largest int and 1e50 is beyond the float range. Spaces on either
    // side are refused, and "Int" shows that kinds are case-sensitive.
    const std::vector<std::vector<std::string>> cases = {
        {"int", "12x"}, {"int", ""},      {"int", " 5"},     {"int", "2147483648"},
        {"int", "1.5"}, {"float", "abc"}, {"float", "1e50"}, {"float", "0.1 "},
        {"float", ""},  {"double", "1"},  {"Int", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0] + " '" + c[1] + "'");
        ToolRun run = RunTool({"set", path_, "Diamonds", c[0], c[1]});
        EXPECT_EQ(run.code, 2);
        // The message must quote the part at fault: the value when the kind is known, as "12x" for
        // int, otherwise the kind, as "double".
        EXPECT_NE(run.err.find(c[0] == "int" || c[0] == "float" ? c[1] : c[0]), std::string::npos)
            << run.err;
        EXPECT_EQ(ReadBytes(path_), before);
    }
    // A rejected value does not create a missing file either.
    const std::string missing = (dir_ / "missing.sqlite3").string();
    EXPECT_EQ(RunTool({"set", missing, "k", "int", "x"}).code, 2);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(SaveTool, ClearRemovesEveryKey) {
    WriteSample();
    ToolRun run = RunTool({"clear", path_});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(RunTool({"dump", path_}).out, "");
    // This mode throws on a damaged file, so opening it also shows that clear left a readable
    // save.
    EXPECT_TRUE(SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged)->Entries().empty());
}

TEST_F(SaveTool, WrongArgumentsPrintUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob", path_},
        {"dump"},
        {"dump", path_, "extra"},
        {"get", path_},
        {"set", path_, "k", "int"},
        {"set", path_, "k", "int", "1", "2"},
        {"clear"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("usage: vaultkeeper-sim save"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The sample is never written here, so a set that acted before checking its argument count
    // would have left a file.
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SaveTool, MissingOrDamagedFilesFailAndStayAsTheyWere) {
    // The set command is left out because it creates a missing save; it joins the list for damaged
    // files below.
    const std::vector<std::vector<std::string>> commands = {
        {"dump", path_}, {"get", path_, "k"}, {"clear", path_}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " on a missing file");
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(path_), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(path_));
    }

    const std::string garbage = "this is not a save file, just some text\n";
    WriteBytes(path_, garbage);
    const std::vector<std::vector<std::string>> on_damaged = {
        {"dump", path_}, {"get", path_, "k"}, {"set", path_, "k", "int", "1"}, {"clear", path_}};
    for (const auto& args : on_damaged) {
        SCOPED_TRACE(args[0] + " on a damaged file");
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("'" + path_ + "'"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(path_), garbage);
        // No set-aside copy and no SQLite side file may appear, since moving damaged files away is
        // not the tool's job.
        EXPECT_EQ(dir_.FileNames(), std::set<std::string>{"save.sqlite3"});
    }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Every file in the folder with its bytes: a dump must leave all of them as they were.
std::map<std::string, std::string> FolderBytes(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.FileNames()) files[name] = ReadBytes(dir / name);
    return files;
}

TEST_F(SaveTool, DumpAndGetNeverWriteWhateverTheSaveIsLike) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* dump;  // what dump prints
    };
    const Case cases[] = {
        {"an empty file", [&] { WriteBytes(path_, ""); }, ""},
        {"a closed save",
         [&] {
             auto store = SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged);
             store->StoreInt("DayCount", 5);
         },
         "DayCount\tint\t5\n"},
        {"a save whose game was killed after a flush",
         [&] {
             // The child never closes the save, so its last flush is only in the -wal.
             const pid_t pid = fork();
             if (pid == 0) {
                 auto store = SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged);
                 store->StoreInt("DayCount", 6);
                 store->StoreString("Name", "Ann");
                 // _exit runs no destructors or exit handlers, so the store stays unclosed and the
                 // child does not go on as a second test run. The status tells the parent whether
                 // the flush worked.
                 _exit(store->Flush() ? 0 : 1);
             }
             int status = 0;
             waitpid(pid, &status, 0);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
             // Without a filled -wal this case would be no different from the closed save.
             ASSERT_GT(std::filesystem::file_size(path_ + "-wal"), 0u);
         },
         "DayCount\tint\t6\nName\tstring\tAnn\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        c.make();
        // Read-only as a player's backup might be (root reads it anyway, which is fine: the
        // bytes are checked either way).
        for (const std::string& name : dir_.FileNames()) {
            std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_read);
        }
        // Without write permission on the folder, a reader that needs to create a side file fails.
        // Execute permission stays because opening files inside needs it.
        std::filesystem::permissions(
            dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const auto before = FolderBytes(dir_);

        const ToolRun dump = RunTool({"dump", path_});
        EXPECT_EQ(dump.code, 0) << dump.err;
        EXPECT_EQ(dump.out, c.dump);
        EXPECT_EQ(dump.err, "");
        const ToolRun get = RunTool({"get", path_, "DayCount"});
        // An empty expected dump means there is no DayCount to find, so get fails with 1 for the
        // empty file only.
        EXPECT_EQ(get.code, *c.dump ? 0 : 1) << get.err;

        EXPECT_EQ(FolderBytes(dir_), before) << "no file was written, made or removed";
        // The next round's remove_all can delete the files only once the folder is writable again.
        std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    }
}

}  // namespace
}  // namespace vk
