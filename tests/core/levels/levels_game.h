#pragma once

// The real bank for the level tests: a saved game past the first start, begun at a chosen
// level, points and onboarding step, with the lookups the level tests share.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/level_bar_handling.h"
#include "platform/core/scene.h"
#include "support/test_game.h"

namespace vk::levels {

inline TestGame::Options NotStarted() {
    TestGame::Options o;
    o.scene = "";
    return o;
}

struct LevelsGame {
    TestGame game{NotStarted()};

    // Keys to write before the start, on top of the level's own.
    void Preset(const std::string& key, int value) { game.store().StoreInt(key, value); }

    // The onboarding is over unless a step is given.
    void Start(int level, float points = 0.0f, int step = 21) {
        MemoryStore& s = game.store();
        s.StoreInt("StartAmount", 1);
        s.StoreInt("num", step);
        s.StoreInt("CurrentLevel", level);
        s.StoreFloat("CurrentPoints", points);
        game.Start();
        game.Frames(2);
    }

    Scene& scene() { return game.scene(); }
    LevelBarHandling& bar() {
        auto* b = scene().Instance<LevelBarHandling>();
        if (!b) throw std::logic_error("the bank has no level bar");
        return *b;
    }
    int Required(int level) { return bar().PointsRequired(level); }

    int SavedInt(const std::string& key, int missing = -1) const {
        const auto v = game.Saved(key);
        const int* i = v ? std::get_if<int>(&*v) : nullptr;
        return i ? *i : missing;
    }
    float SavedFloat(const std::string& key, float missing = -1.0f) const {
        const auto v = game.Saved(key);
        const float* f = v ? std::get_if<float>(&*v) : nullptr;
        return f ? *f : missing;
    }
    bool Active(const std::string& path) {
        GameObject* o = game.Object(path);
        return o && o->activeInHierarchy();
    }
    int LevelEvents() {
        int n = 0;
        for (const auto& e : game.analytics().events())
            if (e.name.rfind("LevelCounts", 0) == 0) ++n;
        return n;
    }
    int LoggedCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : game.LogLines())
            if (l.text == line) ++n;
        return n;
    }
};

}  // namespace vk::levels
