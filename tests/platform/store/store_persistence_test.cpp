// What reaches the file, and when: reopening, closing without a flush, clearing, and flushes
// that touch only what changed (seen from a second connection, as another program would).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_util.h"

namespace vk {
namespace {

using store_test::RawDb;
using store_test::TempDir;

class StorePersistence : public ::testing::Test {
  protected:
    // Every open in these tests has to come back without a notice. A non-empty notice fails the
    // test but does not stop it, because EXPECT_EQ carries on and the store is still returned.
    std::unique_ptr<SqliteStore> Open() {
        std::string notice;
        auto store = SqliteStore::Open(path_, StoreOpenMode::FailOnDamaged, &notice);
        EXPECT_EQ(notice, "");
        return store;
    }

    // Must stay above path_, whose initializer reads it. The fixture creates only this directory,
    // not "nested/dirs", so each first open also checks that the store makes its missing parent
    // directories.
    TempDir dir_;
    std::filesystem::path path_ = dir_ / "nested" / "dirs" / "save.sqlite3";
};

TEST_F(StorePersistence, ValuesSurviveEveryNormalWayOfClosing) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<SqliteStore>&)> close;
    };
    const std::vector<Case> cases = {
        {"flush then destroy",
         [](auto& s) {
             // A failed ASSERT_TRUE returns from this lambda only, so the test goes on to the
             // reopening below even after a failed flush.
             ASSERT_TRUE(s->Flush());
             s.reset();
         }},
        {"destroy without flush", [](auto& s) { s.reset(); }},
        {"Close without flush",
         [](auto& s) {
             ASSERT_TRUE(s->Close());
             s.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a save file, so values left by the previous case cannot make
        // this one pass. The previous store was local to the loop body and is already destroyed
        // here.
        std::filesystem::remove_all(dir_.path() / "nested");
        auto store = Open();
        store->StoreInt("Diamonds", 12);
        store->StoreFloat("TotalMoney", 1234.5f);
        store->StoreString("dropped_positions", "1,2,3;4.5,0,-1");
        c.close(store);

        // The close step has already reset the pointer, so the values below can only come from the
        // file and not from the first store's memory.
        store = Open();
        EXPECT_EQ(store->Entries().size(), 3u);
        EXPECT_EQ(store->LoadInt("Diamonds"), 12);
        EXPECT_EQ(store->LoadFloat("TotalMoney"), 1234.5f);
        EXPECT_EQ(store->LoadString("dropped_positions"), "1,2,3;4.5,0,-1");
    }
}

TEST_F(StorePersistence, WritesAfterCloseStayPendingAndAreReported) {
    auto store = Open();
    std::vector<std::string> errors;
    store->SetErrorSink([&](const std::string& m) { errors.push_back(m); });
    store->StoreInt("a", 1);
    ASSERT_TRUE(store->Close());
    store->StoreInt("b", 2);
    // The value is still readable from memory although it can no longer reach the file.
    EXPECT_EQ(store->LoadInt("b"), 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->HasPendingChanges());
    // One report in total: the successful Close added none and the refused Flush added one, which
    // has to name the file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path_.string()), std::string::npos) << errors[0];
}

// No block calls Flush; the store's destructor at each closing brace does the saving. The next
// block therefore reads what really reached the file: five keys, then k3 alone with 33, then
// nothing.
TEST_F(StorePersistence, ClearAllAndDeleteKeyArePersisted) {
    {
        auto store = Open();
        for (int i = 0; i < 5; ++i) store->StoreInt("k" + std::to_string(i), i);
    }
    {
        auto store = Open();
        ASSERT_EQ(store->Entries().size(), 5u);
        // The clear and the write after it are saved together when the store is destroyed. If the
        // clear were applied last, k3 would be missing from the next block.
        store->ClearAll();
        store->StoreInt("k3", 33);  // written after the clear: must survive it
    }
    {
        auto store = Open();
        ASSERT_EQ(store->Entries().size(), 1u);
        EXPECT_EQ(store->LoadInt("k3"), 33);
        EXPECT_TRUE(store->DeleteKey("k3"));
    }
    EXPECT_TRUE(Open()->Entries().empty());
}

TEST_F(StorePersistence, FlushWritesOnlyTheChangedKeys) {
    auto store = Open();
    for (const char* key : {"a", "b", "c", "d"}) store->StoreInt(key, 1);
    ASSERT_TRUE(store->Flush());

    // Opened after the first flush, so the entries table and its four rows are already committed
    // and visible to this connection.
    RawDb other(path_);
    // Another program changes "b" behind the store's back. A flush that rewrote every key
    // would put the store's value back.
    other.Exec("UPDATE entries SET value = 99 WHERE key = 'b'");
    // SQLite moves this number on a connection when a different connection commits, not for the
    // connection's own commits. The UPDATE above therefore does not disturb it, and a change means
    // that the store committed.
    auto version = [&] { return other.QueryInt("PRAGMA data_version"); };
    long long before = version();

    EXPECT_TRUE(store->Flush());  // nothing changed
    store->StoreInt("a", 1);      // same value again: still nothing changed
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(version(), before) << "a flush with nothing changed committed to the file";

    store->StoreInt("a", 2);
    store->StoreString("e", "new");
    EXPECT_TRUE(store->DeleteKey("c"));
    ASSERT_TRUE(store->Flush());
    EXPECT_NE(version(), before) << "the changes were not committed";

    EXPECT_EQ(other.QueryText("SELECT value FROM entries WHERE key = 'a'"), "2");
    // Still the other program's value: "b" was not among the changed keys, so the flush left its
    // row alone.
    EXPECT_EQ(other.QueryText("SELECT value FROM entries WHERE key = 'b'"), "99");
    EXPECT_EQ(other.QueryText("SELECT value FROM entries WHERE key = 'c'"), "<none>");
    EXPECT_EQ(other.QueryText("SELECT value FROM entries WHERE key = 'd'"), "1");
    EXPECT_EQ(other.QueryText("SELECT kind || ':' || value FROM entries WHERE key = 'e'"),
              "string:new");
    // Four rows started, "c" went and "e" came, which leaves a, b, d and e.
    EXPECT_EQ(other.QueryInt("SELECT count(*) FROM entries"), 4);
}

TEST_F(StorePersistence, FailedFlushKeepsTheChangesForTheNextFlush) {
    auto store = Open();
    std::vector<std::string> errors;
    store->SetErrorSink([&](const std::string& m) { errors.push_back(m); });
    store->StoreInt("kept", 1);
    ASSERT_TRUE(store->Flush());

    {
        RawDb other(path_);
        other.Exec("BEGIN IMMEDIATE");  // holds the write lock so the store's flush fails
        store->StoreInt("kept", 2);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->LoadInt("kept"), 2);
        EXPECT_TRUE(store->HasPendingChanges());
        // The failed flush is reported once, and the successful one before it added nothing.
        EXPECT_EQ(errors.size(), 1u);
        other.Exec("ROLLBACK");
    }
    // Nothing is stored again after the failure, so the 2 read back at the end can only come from
    // the change the store kept.
    ASSERT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(Open()->LoadInt("kept"), 2);
}

TEST_F(StorePersistence, SaveUsesWalModeAndMarksItsFormat) {
    // The temporary store is destroyed at the end of this statement, which saves the value and
    // closes the file before the second connection opens it.
    Open()->StoreInt("x", 1);
    RawDb other(path_);
    EXPECT_EQ(other.QueryText("PRAGMA journal_mode"), "wal");
    // SQLite leaves both numbers at 0 in a new database, so a non-zero value shows that the store
    // set them.
    EXPECT_NE(other.QueryInt("PRAGMA application_id"), 0);
    EXPECT_NE(other.QueryInt("PRAGMA user_version"), 0);
}

}  // namespace
}  // namespace vk
