// Files that are not a readable save are moved aside with their bytes intact and play starts on
// an empty save; tools refuse them and leave them alone. Unusable locations are one clear error.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <random>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_util.h"

namespace vk {
namespace {

using store_test::RawDb;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;
namespace fs = std::filesystem;

// Builds a real save with enough rows to span several pages.
void WriteValidSave(const fs::path& path) {
    auto store = SqliteStore::Open(path, StoreOpenMode::FailOnDamaged);
    // The values alone take 300 * 40 = 12000 bytes, nearly three 4096-byte pages. Row 5, which the
    // damage cases change, is "key5" with forty times 'f'.
    for (int i = 0; i < 300; ++i) {
        store->StoreString("key" + std::to_string(i),
                           std::string(40, static_cast<char>('a' + i % 26)));
    }
}

// A valid save, then one row changed through a second connection in a way the store never
// writes (the kind check is switched off to get an unknown kind in).
std::function<void(const fs::path&)> SaveWithRow(std::string sql) {
    // The SQL is captured by copy because the returned function runs long after this call has
    // ended.
    return [sql](const fs::path& path) {
        WriteValidSave(path);
        // WriteValidSave has closed its store by now, so this connection changes a finished save.
        RawDb raw(path);
        raw.Exec("PRAGMA ignore_check_constraints = ON");
        raw.Exec(sql);
    };
}

// One kind of damage: make builds the file at the path it is given, and both StoreDamage tests run
// on it. An empty reason_part is found in any text, which leaves the wording open for that case.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason_part;  // part of the notice that says what was wrong
};

// The list is built on the first call and lives until the program ends, so it is ready whenever
// the suite is instantiated during static initialization.
const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage",
         [](const fs::path& p) {
             // The fixed seed gives the same garbage on every run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             WriteBytes(p, bytes);
         },
         "not a SQLite database"},
        {"short text", [](const fs::path& p) { WriteBytes(p, "hello"); }, "not a SQLite database"},
        {"truncated to half",
         [](const fs::path& p) {
             WriteValidSave(p);
             std::string bytes = ReadBytes(p);
             // The SQLite header at the start survives, but pages that the database refers to are
             // gone.
             WriteBytes(p, bytes.substr(0, bytes.size() / 2));
         },
         ""},
        {"truncated inside the header",
         [](const fs::path& p) {
             WriteValidSave(p);
             // SQLite's header is 100 bytes long, so 60 bytes keep the format's opening signature
             // but not a whole header.
             WriteBytes(p, ReadBytes(p).substr(0, 60));
         },
         ""},
        {"foreign SQLite database",
         [](const fs::path& p) {
             // This is a sound database that belongs to something else. Being readable by SQLite
             // must not be enough to pass as a save.
             RawDb raw(p);
             raw.Exec("CREATE TABLE highscores (name TEXT, score INTEGER)");
             raw.Exec("INSERT INTO highscores VALUES ('ann', 10)");
         },
         "not a Vaultkeeper save"},
        {"newer save format", SaveWithRow("PRAGMA user_version = 7"), "version 7"},
        {"page overwritten",
         [](const fs::path& p) {
             WriteValidSave(p);
             std::string bytes = ReadBytes(p);
             const std::size_t page = 4096;
             // The size must exceed 12288 bytes so that the third page lies wholly inside the file
             // and the loop stays in bounds.
             ASSERT_GT(bytes.size(), 3 * page);
             // Fills offsets 8200 to 12287, which is the third page except its first 8 bytes. The
             // file keeps its size and its header, so only a look at the page itself can find the
             // damage.
             for (std::size_t i = 2 * page + 8; i < 3 * page; ++i) bytes[i] = '\x5a';
             WriteBytes(p, bytes);
         },
         ""},
        {"unknown kind", SaveWithRow("UPDATE entries SET kind = 'double' WHERE key = 'key5'"),
         "CHECK constraint failed"},
        {"int out of range",
         SaveWithRow("UPDATE entries SET kind = 'int', value = 4294967296 WHERE key = 'key5'"),
         "out of 32-bit range"},
        {"int stored as text", SaveWithRow("UPDATE entries SET kind = 'int' WHERE key = 'key5'"),
         "key 'key5'"},
        {"unreadable float", SaveWithRow("UPDATE entries SET kind = 'float' WHERE key = 'key5'"),
         "unreadable float"},
        {"string stored as number", SaveWithRow("UPDATE entries SET value = 3 WHERE key = 'key5'"),
         "key 'key5'"},
        {"bad row under a key with a line break",
         SaveWithRow(
             "INSERT INTO entries VALUES ('two' || char(10) || 'lines', 'int', 10000000000)"),
         "key 'two lines'"},
        {"entries rebuilt without their key",
         SaveWithRow("CREATE TABLE copy (key TEXT, kind TEXT, value);"
                     "INSERT INTO copy SELECT * FROM entries; DROP TABLE entries;"
                     "ALTER TABLE copy RENAME TO entries"),
         "entries table is not laid out"},
        {"a trigger on the entries",
         SaveWithRow("CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END"),
         "trigger 'wipe'"},
        {"an extra table", SaveWithRow("CREATE TABLE notes (t TEXT)"), "table 'notes'"},
        {"key that is not text", SaveWithRow("INSERT INTO entries VALUES (x'00ff', 'int', 1)"),
         "not text"},
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of DamageCase. Without it, failures would show the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreDamage : public ::testing::TestWithParam<DamageCase> {
  protected:
    TempDir dir_;
    // Built from dir_, so it has to be declared after it.
    fs::path path_ = dir_ / "save.sqlite3";
};

TEST_P(StoreDamage, DamagedFileIsSetAsideAndANewSaveStarts) {
    GetParam().make(path_);
    // Read before Open, which moves the file away from this path.
    const std::string original = ReadBytes(path_);

    std::string notice;
    auto store = SqliteStore::Open(path_, StoreOpenMode::SetAsideDamaged, &notice);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());

    // Exactly one new main file beside the save, named after it, holding the original bytes.
    std::vector<std::string> asides;
    for (const std::string& name : dir_.FileNames()) {
        // Side files moved along with the save share its prefix, so they are skipped to count main
        // files only.
        if (name.starts_with("save.sqlite3.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            asides.push_back(name);
        }
    }
    ASSERT_EQ(asides.size(), 1u);
    const fs::path aside = dir_ / asides[0];
    EXPECT_EQ(ReadBytes(aside), original);
    // Only the length is compared, because the exact second is unknown. It also rules out a
    // counter at the end, which is not needed while the plain name is free.
    EXPECT_EQ(asides[0].size(), std::string("save.sqlite3.damaged-YYYYMMDD-HHMMSS").size());

    // The notice stays on one line even for the key with a line break, which is expected as 'two
    // lines'.
    EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
    EXPECT_NE(notice.find("'" + path_.string() + "'"), std::string::npos) << notice;
    EXPECT_NE(notice.find("'" + aside.string() + "'"), std::string::npos) << notice;
    EXPECT_NE(notice.find(GetParam().reason_part), std::string::npos) << notice;

    // The new save works and persists.
    store->StoreInt("fresh", 1);
    // Closing and opening again shows that the value reached the file and that the new save is not
    // itself taken for damaged.
    store.reset();
    std::string second_notice;
    store = SqliteStore::Open(path_, StoreOpenMode::SetAsideDamaged, &second_notice);
    EXPECT_EQ(second_notice, "");
    EXPECT_EQ(store->LoadInt("fresh"), 1);
    // One entry means that no row of the damaged save was carried over.
    EXPECT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(ReadBytes(aside), original);
}

// Runs the same damage through the mode the tools use: Open must throw an error naming the file
// and the reason, without repairing, moving or adding anything.
TEST_P(StoreDamage, ToolModeRefusesAndLeavesTheFileAlone) {
    GetParam().make(path_);
    const std::string original = ReadBytes(path_);
    const std::set<std::string> files_before = dir_.FileNames();

    try {
        SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged);
        FAIL() << "a damaged file was opened";
    } catch (const StoreError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'" + path_.string() + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().reason_part), std::string::npos) << message;
    }
    EXPECT_EQ(ReadBytes(path_), original);
    // Comparing the names as well catches a set-aside copy or a journal left behind by the failed
    // open.
    EXPECT_EQ(dir_.FileNames(), files_before);
}

// GoogleTest accepts only letters, digits and underscores here, so "int out of range" becomes
// "int_out_of_range". The results must be unique, so two case names may not differ in punctuation
// alone.
std::string CaseName(const ::testing::TestParamInfo<DamageCase>& param_info) {
    std::string name = param_info.param.name;
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, StoreDamage, ::testing::ValuesIn(DamageCases()), CaseName);

// A zero-byte file holds nothing to keep: SQLite itself reads it as an empty database, and it is
// what a first start interrupted before its first write leaves. It becomes the new save in place.
TEST(StoreDamageEdges, ZeroByteFileIsAnEmptySave) {
    TempDir dir;
    const fs::path path = dir / "save.sqlite3";
    WriteBytes(path, "");
    // Starts filled to show that Open empties the notice when it has nothing to report.
    std::string notice = "stale";
    auto store = SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(store->Entries().empty());
    store->StoreInt("x", 5);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(path, StoreOpenMode::FailOnDamaged)->LoadInt("x"), 5);
    // After a clean close the save is a single file, with no -wal or -shm beside it.
    EXPECT_EQ(dir.FileNames(), std::set<std::string>{"save.sqlite3"});
}

// Formats a time as the store does in its set-aside names, in local time. The test below depends
// on the two agreeing, or its decoys would not block the name.
std::string StampAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

TEST(StoreDamageEdges, SetAsideNeverReplacesAnEarlierAsideFile) {
    TempDir dir;
    const fs::path path = dir / "save.sqlite3";
    // Earlier aside files for this second and the next few, so the name is certainly taken.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> decoys;
    for (int s = 0; s < 5; ++s) {
        const std::string name = "save.sqlite3.damaged-" + StampAt(now + s);
        WriteBytes(dir / name, "earlier " + name);
        decoys.insert(name);
    }
    WriteBytes(path, "garbage that is not a save");

    std::string notice;
    // The returned store is not kept, so it closes at the end of this statement.
    SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged, &notice);

    for (const std::string& name : decoys) EXPECT_EQ(ReadBytes(dir / name), "earlier " + name);
    int found = 0;
    for (const std::string& name : dir.FileNames()) {
        // When the stamped name is taken, the store adds "-1" to it. Cutting those two characters
        // off must give the name of a decoy, which shows that the clash really happened.
        if (name.ends_with("-1") && decoys.count(name.substr(0, name.size() - 2))) {
            EXPECT_EQ(ReadBytes(dir / name), "garbage that is not a save");
            EXPECT_NE(notice.find(name), std::string::npos) << notice;
            ++found;
        }
    }
    EXPECT_EQ(found, 1) << notice;
}

TEST(StoreDamageEdges, WalFileMovesAsideWithItsSave) {
    TempDir dir;
    const fs::path path = dir / "save.sqlite3";
    WriteBytes(path, "not a database at all, but it has a journal beside it");
    // Left in place, this journal would have the very name SQLite uses for the new save's own
    // -wal.
    WriteBytes(dir / "save.sqlite3-wal", "stale journal");
    std::string notice;
    auto store = SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged, &notice);
    store->StoreInt("x", 1);
    ASSERT_TRUE(store->Flush());

    // The store is still open and may have a -wal of its own, so only names with the set-aside
    // prefix are counted.
    int wal_asides = 0;
    for (const std::string& name : dir.FileNames()) {
        if (name.starts_with("save.sqlite3.damaged-") && name.ends_with("-wal")) {
            EXPECT_EQ(ReadBytes(dir / name), "stale journal");
            ++wal_asides;
        }
    }
    EXPECT_EQ(wal_asides, 1);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(path, StoreOpenMode::FailOnDamaged)->LoadInt("x"), 1);
}

TEST(StoreLocation, UnusablePlacesGiveOneClearError) {
    TempDir dir;
    WriteBytes(dir / "plain-file", "x");
    fs::create_directories(dir / "a-directory");
    struct Case {
        const char* name;
        fs::path path;
        const char* reason_part;
    };
    // Nothing here can be cured by setting a file aside: the folder cannot be made, the path is no
    // file, or there is no path at all.
    const std::vector<Case> cases = {
        {"parent is a file", dir / "plain-file" / "save.sqlite3", "plain-file"},
        {"save path is a directory", dir / "a-directory", "not a regular file"},
        {"empty path", fs::path(), "no save file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Uses the mode that may move things, to show that it throws instead of moving a
            // directory or a parent file out of the way.
            SqliteStore::Open(c.path, StoreOpenMode::SetAsideDamaged);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.reason_part), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    EXPECT_EQ(ReadBytes(dir / "plain-file"), "x");
}

TEST(StoreLocation, UnwritableDirectoryGivesStoreError) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which can write to any directory";
    TempDir dir;
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    // The folder can still be listed and entered, but nothing can be created in it. It stays
    // empty, so it can be removed later without restoring its permissions.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The first path fails when the save itself is created, the second already when its folder
    // "sub" is.
    for (const fs::path& path : {locked / "save.sqlite3", locked / "sub" / "save.sqlite3"}) {
        SCOPED_TRACE(path.string());
        try {
            SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(locked.string()), std::string::npos) << message;
            // The first letter is left out so that both "Permission" and "permission" match.
            EXPECT_NE(message.find("ermission denied"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace vk
