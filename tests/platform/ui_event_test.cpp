/*
 * Checks the UI events by the order in which their listeners run. Listeners write into a list, and
 * the tests compare that list after an Invoke and clear it before the next one. Persistent
 * listeners run ahead of added ones, and the id returned on adding is the handle for removal. A
 * table of cases covers a listener that changes the list, or invokes the event again, while a run
 * is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_event.h"

namespace vk {
namespace {

struct Trace {
    std::vector<std::string> calls;
    // The returned function keeps a plain pointer to this Trace, so the Trace must outlive the
    // event. The tests declare it before the event, which makes it the later of the two to be
    // destroyed.
    std::function<void()> Note(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
};

TEST(UIEvent, AddRemoveAndReplace) {
    Trace t;
    UIEvent e;
    const ListenerId a = e.AddListener(t.Note("a"));
    const ListenerId b = e.AddListener(t.Note("b"));
    e.AddPersistent(t.Note("scene"));
    EXPECT_NE(a, b);
    EXPECT_EQ(e.ListenerCount(), 2u);
    e.Invoke();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"scene", "a", "b"}));

    EXPECT_TRUE(e.RemoveListener(a));
    EXPECT_FALSE(e.RemoveListener(a));
    // Zero is what AddListener gives back for a refused function, so it can never name a listener.
    EXPECT_FALSE(e.RemoveListener(0));
    t.calls.clear();
    e.Invoke();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"scene", "b"}));

    const ListenerId c = e.ReplaceListeners(t.Note("c"));
    EXPECT_EQ(e.ListenerCount(), 1u);
    EXPECT_EQ(e.PersistentCount(), 1u);
    EXPECT_FALSE(e.RemoveListener(b));
    t.calls.clear();
    e.Invoke();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"scene", "c"}));
    EXPECT_TRUE(e.RemoveListener(c));

    // An empty function would throw when invoked, so it never gets in.
    EXPECT_EQ(e.AddListener(nullptr), 0u);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(UIEvent, ListenersChangingTheListWhileItRuns) {
    struct Case {
        const char* name;
        std::vector<std::string> firstInvoke;
        std::vector<std::string> secondInvoke;
    };
    // Listeners 1, 2, 3 in that order; listener 1 does what the case says.
    const Case cases[] = {
        {"RemovesALaterOne", {"1", "3"}, {"1", "3"}},
        {"RemovesAnEarlierOne", {"0", "1", "2", "3"}, {"1", "2", "3"}},
        {"RemovesItself", {"1", "2", "3"}, {"2", "3"}},
        {"RemovesAll", {"1"}, {}},
        {"AddsOne", {"1", "2", "3"}, {"1", "2", "3", "new"}},
        {"InvokesAgain", {"1", "1", "2", "3", "2", "3"}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string what = c.name;
        Trace t;
        UIEvent e;
        ListenerId zero = 0;
        if (what == "RemovesAnEarlierOne") zero = e.AddListener(t.Note("0"));
        ListenerId one = 0;
        ListenerId two = 0;
        bool done = false;
        // Captured by reference because one and two receive their ids only after this function has
        // been built; copies would still hold 0 and remove nothing.
        one = e.AddListener([&] {
            t.calls.push_back("1");
            if (done) return;
            done = true;
            if (what == "RemovesALaterOne") e.RemoveListener(two);
            if (what == "RemovesAnEarlierOne") e.RemoveListener(zero);
            if (what == "RemovesItself") e.RemoveListener(one);
            if (what == "RemovesAll") e.RemoveAllListeners();
            if (what == "AddsOne") e.AddListener(t.Note("new"));
            // done is already set, so the inner run logs 1, 2, 3 without recursing further, and
            // the outer run then carries on with 2 and 3.
            if (what == "InvokesAgain") e.Invoke();
        });
        two = e.AddListener(t.Note("2"));
        e.AddListener(t.Note("3"));

        e.Invoke();
        EXPECT_EQ(t.calls, c.firstInvoke);
        t.calls.clear();
        e.Invoke();
        EXPECT_EQ(t.calls, c.secondInvoke);
    }
}

TEST(UIEvent, ValueEventPassesTheValueToEveryListener) {
    std::vector<float> got;
    UIValueEvent e;
    e.AddPersistent([&](float v) { got.push_back(v * 10.0f); });
    e.AddListener([&](float v) { got.push_back(v); });
    e.Invoke(0.25f);
    EXPECT_EQ(got, (std::vector<float>{2.5f, 0.25f}));
}

}  // namespace
}  // namespace vk
