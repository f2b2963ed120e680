#pragma once

// What the game tests' hand-built banks share: the engine over a memory store and a scripted
// video service with its log captured, the frame and clock helpers, and the small scene
// builders every fixture repeats (hidden objects, texts, a counter's saved keys, the game
// flow's notice HUD).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "platform/base/analytics.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/text.h"
#include "platform/video/scripted_video_service.h"

namespace vk::testing {

// The engine a test drives, with everything it logs kept for checks.
struct EngineHarness {
    MemoryStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    Engine engine{EngineConfig{}, store, analytics, video};
    LogCapture logged{engine.log()};

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    void Wait(float seconds) { engine.RunFor(seconds); }
    bool Logged(const std::string& line) const { return logged.Contains(line); }
};

// The same, as a GoogleTest fixture.
struct EngineTest : ::testing::Test, EngineHarness {};

inline GameObject& Hidden(Scene& s, const std::string& name, Transform* parent = nullptr) {
    GameObject& o = s.CreateObject(name, parent);
    o.SetActive(false);
    return o;
}

inline Text& AddText(Scene& s, const std::string& name, Transform* parent = nullptr) {
    return s.CreateObject(name, parent).AddComponent<Text>();
}

// The keys a counter saves under. Some are private to the counter, so they go in by name as
// content sets them.
struct CounterKeys {
    std::string money;
    std::string limit;
    std::string lock;
    std::string price;
    std::string hired;
};

inline void SetCounterKeys(Counter& c, const CounterKeys& k) {
    c.SavedMoneyKey = k.money;
    TypeOf<Counter>().FindField("SavedMoneyLimitKey")->set(c, Value(k.limit));
    TypeOf<Counter>().FindField("LockKey")->set(c, Value(k.lock));
    TypeOf<Counter>().FindField("LimirPriceKey")->set(c, Value(k.price));
    c.Hiredkey = k.hired;
}

// A "Hud" root holding the GameManager with its task text, the notice text on its hidden
// background and the hidden "video not available" popup.
inline GameManager& AddNoticeHud(Scene& s, std::vector<GameObject*>& roots) {
    GameObject& hud = s.CreateObject("Hud");
    roots.push_back(&hud);
    GameManager& gm = hud.AddComponent<GameManager>();
    gm.notices.CurrentTaskText = &AddText(s, "Task", &hud.transform());
    GameObject& bg = Hidden(s, "NoticeBg", &hud.transform());
    gm.notices.Unlock_Text_Bg = &bg;
    gm.notices.Unlock_Text = &AddText(s, "Notice", &bg.transform());
    gm.panels.VideoNotAvailible = &Hidden(s, "VideoNotAvailible", &hud.transform());
    return gm;
}

}  // namespace vk::testing
