// The store's contract, checked the same way on the memory store and the SQLite store: each
// check runs before any flush, after a flush, and (for SQLite) after reopening the file.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_util.h"

namespace vk {
namespace {

using store_test::TempDir;

// Floats are compared by bit pattern where the exact value matters: with == a NaN would not equal
// itself, and -0.0f would pass for 0.0f.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

struct Backend {
    const char* name;
    bool persistent;
};

// Runs each TEST_P once per backend, through the SaveStore interface alone, so both stores are
// held to the same expectations. A check that needs a particular backend does not fit here.
class StoreSemantics : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { Open(); }

    // Called by SetUp and again for the reopen stage. The SQLite store is opened anew from the
    // same path each time, while an existing memory store is kept, because its contents would be
    // lost with it.
    void Open() {
        if (GetParam().persistent) {
            store_ = SqliteStore::Open(dir_ / "save.sqlite3");
        } else if (!store_) {
            store_ = std::make_unique<MemoryStore>();
        }
    }

    // Runs `check` before a flush, after one, and after the file was reopened.
    void CheckAtEveryStage(const std::function<void()>& check) {
        {
            SCOPED_TRACE("before flush");
            check();
        }
        // A failed flush ends this function only; the calling test continues with its next
        // statement.
        ASSERT_TRUE(store_->Flush());
        {
            SCOPED_TRACE("after flush");
            check();
        }
        if (GetParam().persistent) {
            // Destroys the old store before the new one opens. Assigning directly in Open would
            // build the new store while the old one still had the file open.
            store_.reset();
            Open();
            SCOPED_TRACE("after reopen");
            check();
        }
    }

    SaveStore& store() { return *store_; }

    // Declared before store_ so that it is destroyed after it: the store closes its file first,
    // then the directory is removed.
    TempDir dir_;
    std::unique_ptr<SaveStore> store_;
};

struct KindCase {
    std::string key;
    StoreValue value;
};

// One key per value, covering the limits of each kind and awkward text. The list is built once and
// shared, so the test and its check lambda see the same cases.
const std::vector<KindCase>& KindCases() {
    // The text with a nul needs its explicit length of 3; built from the literal alone it would
    // end after "a". The empty key is an ordinary key here.
    static const std::vector<KindCase> cases = {
        {"zero int", std::int32_t{0}},
        {"min int", std::numeric_limits<std::int32_t>::min()},
        {"max int", std::numeric_limits<std::int32_t>::max()},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"smallest float", std::numeric_limits<float>::denorm_min()},
        {"empty text", std::string()},
        {"text with nul", std::string("a\0b", 3)},
        {"text with lines", std::string("line 1\nline\t2\\")},
        {"unicode", std::string("Caf\xC3\xA9 \xE2\x82\xAC")},
        {"", std::string("empty key")},
        {"Key", std::int32_t{1}},
        {"key", std::int32_t{2}},  // keys are case-sensitive
    };
    return cases;
}

TEST_P(StoreSemantics, EachKeyReadsBackOnlyWithTheKindItWasWrittenWith) {
    for (const KindCase& c : KindCases()) store().Store(c.key, c.value);

    CheckAtEveryStage([&] {
        // Equal counts show that no two keys were merged, such as "Key" and "key", and that the
        // empty key was kept.
        EXPECT_EQ(store().Entries().size(), KindCases().size());
        for (const KindCase& c : KindCases()) {
            SCOPED_TRACE("key '" + c.key + "'");
            EXPECT_TRUE(store().Contains(c.key));
            // Exactly one of these three pointers is non-null, and the others select the default.
            // For "tenth", both LoadFloat calls give 0.1f, while LoadInt gives 0 and then 77
            // although the key exists.
            const auto* i = std::get_if<std::int32_t>(&c.value);
            const auto* f = std::get_if<float>(&c.value);
            const auto* s = std::get_if<std::string>(&c.value);
            EXPECT_EQ(store().LoadInt(c.key), i ? *i : 0);
            EXPECT_EQ(store().LoadInt(c.key, 77), i ? *i : 77);
            EXPECT_EQ(Bits(store().LoadFloat(c.key)), Bits(f ? *f : 0.0f));
            EXPECT_EQ(Bits(store().LoadFloat(c.key, 7.5f)), Bits(f ? *f : 7.5f));
            EXPECT_EQ(store().LoadString(c.key), s ? *s : "");
            EXPECT_EQ(store().LoadString(c.key, "dflt"), s ? *s : "dflt");
        }
    });
}

// The near misses differ from the stored key by one capital letter or one trailing space, so any
// case folding or trimming of keys would show up as a found key.
TEST_P(StoreSemantics, MissingKeysYieldTheDefaults) {
    store().StoreInt("present", 5);
    CheckAtEveryStage([&] {
        for (const std::string key : {"absent", "Present", "present "}) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(store().Contains(key));
            EXPECT_FALSE(store().Get(key).has_value());
            EXPECT_EQ(store().LoadInt(key), 0);
            EXPECT_EQ(store().LoadInt(key, -5), -5);
            EXPECT_EQ(Bits(store().LoadFloat(key)), Bits(0.0f));
            EXPECT_EQ(store().LoadFloat(key, 2.5f), 2.5f);
            EXPECT_EQ(store().LoadString(key), "");
            EXPECT_EQ(store().LoadString(key, "fallback"), "fallback");
        }
    });
}

TEST_P(StoreSemantics, OverwriteReplacesTheValueAndMayChangeTheKind) {
    // Goes through int to int, int to float, float to string and string back to int, so both a new
    // value and a new kind are covered.
    const std::vector<StoreValue> sequence = {std::int32_t{1}, std::int32_t{2}, 2.5f,
                                              std::string("two"), std::int32_t{3}};
    for (const StoreValue& value : sequence) {
        SCOPED_TRACE("after writing kind " + std::string(KindName(KindOf(value))));
        // The previous round ended with a flush and, for SQLite, a reopen, so this write replaces
        // a value that was already saved and not just a pending one.
        store().Store("slot", value);
        CheckAtEveryStage([&] {
            // A change of kind must replace the entry. If kind were part of the identity, the
            // third write would leave two entries here.
            ASSERT_EQ(store().Entries().size(), 1u);
            ASSERT_TRUE(store().Get("slot").has_value());
            EXPECT_TRUE(SameStoredValue(*store().Get("slot"), value));
            // Only the chosen branch of the conditional is evaluated, which matters because
            // std::get throws when the variant holds another alternative. Index 0 is the int and
            // index 2 the string.
            EXPECT_EQ(store().LoadInt("slot", -1),
                      KindOf(value) == StoreKind::Int ? std::get<0>(value) : -1);
            EXPECT_EQ(store().LoadString("slot", "-"),
                      KindOf(value) == StoreKind::String ? std::get<2>(value) : "-");
        });
    }
}

TEST_P(StoreSemantics, DeleteKeyAndClearAllRemoveKeysAtOnce) {
    store().StoreInt("a", 1);
    store().StoreFloat("b", 2.0f);
    store().StoreString("c", "3");
    // Saves all three keys first, so the deletions below have to remove something from the backend
    // and not merely drop a pending write.
    ASSERT_TRUE(store().Flush());

    EXPECT_TRUE(store().DeleteKey("b"));
    // The result tells whether a key was removed, so a repeated delete returns false just like one
    // for a key that never existed.
    EXPECT_FALSE(store().DeleteKey("b"));
    EXPECT_FALSE(store().DeleteKey("never"));
    CheckAtEveryStage([&] {
        EXPECT_FALSE(store().Contains("b"));
        EXPECT_EQ(store().LoadFloat("b", -1.0f), -1.0f);
        EXPECT_TRUE(store().Contains("a"));
        EXPECT_TRUE(store().Contains("c"));
    });

    store().ClearAll();
    EXPECT_TRUE(store().Entries().empty());
    EXPECT_FALSE(store().Contains("a"));
    EXPECT_EQ(store().LoadInt("a", 9), 9);
    store().StoreInt("after clear", 4);  // a write right after clearing must survive the clear
    // "c" was saved before the clear and is written again after it, so the flush has to remove the
    // old row and still end up with the new value.
    store().StoreString("c", "again");
    CheckAtEveryStage([&] {
        ASSERT_EQ(store().Entries().size(), 2u);
        EXPECT_EQ(store().LoadInt("after clear"), 4);
        EXPECT_EQ(store().LoadString("c"), "again");
        EXPECT_FALSE(store().Contains("a"));
    });
}

TEST_P(StoreSemantics, EntriesAreSortedByKeyBytes) {
    // Stored out of order on purpose, so insertion order cannot pass for sorted order.
    for (const char* key : {"b", "a", "B", "c", "a1", ""}) store().StoreInt(key, 0);
    CheckAtEveryStage([&] {
        std::vector<std::string> keys;
        for (const auto& [key, value] : store().Entries()) keys.push_back(key);
        // Bytes decide the order: "B" is 0x42 and comes before "a" at 0x61, and a prefix such as
        // "a" comes before the longer "a1". A locale-aware or case-blind sort would fail here.
        EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a1", "b", "c"}));
    });
}

// Gives the last part of the test name, as in
// "Backends/StoreSemantics.MissingKeysYieldTheDefaults/Sqlite". Backend names may hold only
// letters, digits and underscores, because gtest rejects others.
std::string BackendName(const ::testing::TestParamInfo<Backend>& param_info) {
    return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreSemantics,
                         ::testing::Values(Backend{"Memory", false}, Backend{"Sqlite", true}),
                         BackendName);

// Flush must reach the backend exactly when something changed since the last flush.
// Readers keep what they read until the change count moves: every change of what a read sees
// must move it, and a flush or a write of the value held must not.
TEST_P(StoreSemantics, TheChangeCountMovesWithEveryChangeOfWhatReadsSee) {
    struct Case {
        const char* what;
        std::function<void(SaveStore&)> run;
        bool changes;
    };
    // The cases run in this order on one store, and each expectation depends on the state the
    // earlier ones left. "the same value" needs a to be 1 already, and "an empty store cleared"
    // changes nothing only because the case before it emptied the store. Insert new cases with
    // that in mind.
    const Case cases[] = {
        {"a new key", [](SaveStore& s) { s.StoreInt("a", 1); }, true},
        {"the same value", [](SaveStore& s) { s.StoreInt("a", 1); }, false},
        {"a flush", [](SaveStore& s) { s.Flush(); }, false},
        {"another value", [](SaveStore& s) { s.StoreInt("a", 2); }, true},
        {"another kind", [](SaveStore& s) { s.StoreFloat("a", 2.0f); }, true},
        {"a text", [](SaveStore& s) { s.StoreString("b", "x"); }, true},
        {"a missing key deleted", [](SaveStore& s) { s.DeleteKey("none"); }, false},
        {"a key deleted", [](SaveStore& s) { s.DeleteKey("b"); }, true},
        {"everything cleared", [](SaveStore& s) { s.ClearAll(); }, true},
        {"an empty store cleared", [](SaveStore& s) { s.ClearAll(); }, false},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = store().changeCount();
        c.run(store());
        // Checks only whether the count moved, not by how much, so a store may raise it by more
        // than one for a single change.
        EXPECT_EQ(store().changeCount() != before, c.changes) << c.what;
    }
}

TEST(MemoryStoreFlush, WritesOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        std::function<void(SaveStore&)> run;
        int expected_writes;
    };
    // Each case gets its own empty store, so expected_writes counts from zero. Two flushes with
    // one change between them give 1 when the second has nothing to write.
    const std::vector<Case> cases = {
        {"nothing written", [](SaveStore& s) { s.Flush(); }, 0},
        {"one write, two flushes",
         [](SaveStore& s) {
             s.StoreInt("x", 1);
             s.Flush();
             s.Flush();
         },
         1},
        {"same value written again",
         [](SaveStore& s) {
             s.StoreInt("x", 1);
             s.Flush();
             // Storing the value already held must not mark the key as changed, so the second
             // flush writes nothing and the count stays at 1.
             s.StoreInt("x", 1);
             s.Flush();
         },
         1},
        {"new value",
         [](SaveStore& s) {
             s.StoreInt("x", 1);
             s.Flush();
             s.StoreInt("x", 2);
             s.Flush();
         },
         2},
        {"same number as another kind",
         [](SaveStore& s) {
             s.StoreInt("x", 0);
             s.Flush();
             // Both values are zero, but the kind differs, so this counts as a change and leads to
             // a second write.
             s.StoreFloat("x", 0.0f);
             s.Flush();
         },
         2},
        {"negative zero over zero",
         [](SaveStore& s) {
             s.StoreFloat("x", 0.0f);
             s.Flush();
             // -0.0f == 0.0f is true, so a store that compared floats with == would miss this
             // change and stop at one write.
             s.StoreFloat("x", -0.0f);
             s.Flush();
         },
         2},
        {"deleting a missing key",
         [](SaveStore& s) {
             s.StoreInt("x", 1);
             s.Flush();
             s.DeleteKey("y");
             s.Flush();
         },
         1},
        {"clearing an empty store",
         [](SaveStore& s) {
             s.ClearAll();
             s.Flush();
         },
         0},
        {"clearing a saved store",
         [](SaveStore& s) {
             s.StoreInt("x", 1);
             s.Flush();
             // The store held a saved key, so the clear is a real change: one write for x and one
             // for the clear.
             s.ClearAll();
             s.Flush();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        c.run(store);
        EXPECT_EQ(store.WriteCount(), c.expected_writes);
        // Holds for the cases that wrote nothing too: each one ends with a flush, after which no
        // change may be left pending.
        EXPECT_FALSE(store.HasPendingChanges());
    }
}

}  // namespace
}  // namespace vk
