#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/analytics.h"
#include "platform/engine/engine.h"
#include "platform/video/scripted_video_service.h"

namespace vk {
namespace {

// A disk that is full: every write fails, and the store tries once more as it goes, as the
// save file does when it closes.
class FullDiskStore final : public SaveStore {
  public:
    ~FullDiskStore() override { Flush(); }

  protected:
    bool WriteChanges(const StoreChanges&) override {
        ReportError("database or disk is full");
        return false;
    }
};

struct Reports {
    std::vector<std::string> owner;
    std::vector<std::string> engine;
};

// Builds an engine over `store` that copies its error lines to `reports.engine`, writes a key,
// and lets the engine go: its exit flush fails.
void RunAnEngineThatCannotSave(SaveStore& store, Reports& reports) {
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    Engine engine{EngineConfig{}, store, analytics, video};
    engine.log().AddSink([&reports](const LogLine& line) {
        if (line.level == LogLevel::Error) reports.engine.push_back(line.text);
    });
    store.StoreInt("DayCount", 6);
}

TEST(EngineStoreErrors, AFailedWriteAfterTheEngineIsGoneReachesTheStoresOwner) {
    Reports reports;
    {
        auto store = std::make_unique<FullDiskStore>();
        store->SetErrorSink([&reports](const std::string& m) { reports.owner.push_back(m); });
        RunAnEngineThatCannotSave(*store, reports);
        EXPECT_EQ(reports.engine.size(), 1u) << "the engine's exit flush goes to its log";
        EXPECT_TRUE(reports.owner.empty()) << "while an engine runs, its log hears the store";
        EXPECT_TRUE(store->HasPendingChanges());
    }  // the store's own last flush fails here, with the engine long gone
    EXPECT_EQ(reports.engine.size(), 1u);
    ASSERT_EQ(reports.owner.size(), 1u);
    EXPECT_EQ(reports.owner[0], "database or disk is full");
}

TEST(EngineStoreErrors, ListenersAndStoresMayGoInEitherOrder) {
    std::vector<std::string> heard;
    SaveStore::ErrorListener listener;
    {
        FullDiskStore store;
        store.SetErrorSink([](const std::string&) {});
        listener =
            store.AttachErrorListener([&heard](const std::string& m) { heard.push_back(m); });
        store.StoreInt("x", 1);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(heard.size(), 1u);
    }  // the store went first and flushed once more, still heard
    EXPECT_EQ(heard.size(), 2u);
    listener.reset();  // nothing left to detach from

    FullDiskStore store;
    std::vector<std::string> owner;
    store.SetErrorSink([&owner](const std::string& m) { owner.push_back(m); });
    {
        const SaveStore::ErrorListener older = store.AttachErrorListener(
            [&heard](const std::string& m) { heard.push_back("older " + m); });
        {
            const SaveStore::ErrorListener newer = store.AttachErrorListener(
                [&heard](const std::string& m) { heard.push_back("newer " + m); });
            store.StoreInt("x", 2);
            store.Flush();
        }
        store.Flush();
    }
    store.Flush();
    const std::vector<std::string> want = {"database or disk is full", "database or disk is full",
                                           "newer database or disk is full",
                                           "older database or disk is full"};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(owner.size(), 1u) << "with every listener gone the owner hears again";
    store.SetErrorSink([](const std::string&) {});
}

}  // namespace
}  // namespace vk
