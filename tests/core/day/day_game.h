#pragma once

// The real bank for the day's tests: a save set up before the start, the day component and
// the few objects the tests read, and a jump of the clock to a late minute.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/timer_and_health_manager.h"
#include "platform/core/scene.h"
#include "platform/media/render_settings.h"
#include "support/test_game.h"

namespace vk::day_test {

struct DayGame : ::testing::Test {
    std::unique_ptr<TestGame> game;

    // Starts the bank over a save past the onboarding, after `save` has added its keys.
    void Start(const std::function<void(MemoryStore&)>& save = {}, int onboardingStep = 21,
               bool ticketBought = false) {
        TestGame::Options options;
        options.scene = "";
        game = std::make_unique<TestGame>(options);
        MemoryStore& s = game->store();
        s.StoreInt("num", onboardingStep);
        s.StoreInt("StartAmount", 1);
        s.StoreInt("FirstTime", 1);
        s.StoreInt("Ticket", ticketBought ? 1 : 0);
        if (save) save(s);
        game->Start();
        game->Wait(0.5);
    }

    TimerAndHealthManager& Day() {
        auto* day = game->scene().Instance<TimerAndHealthManager>();
        if (!day) throw std::runtime_error("no TimerAndHealthManager in the bank");
        return *day;
    }
    RenderSettings& Render() { return game->scene().System<RenderSettings>(); }

    // Puts the clock at `minute`; it goes on from there at its own pace.
    void JumpTo(float minute) {
        Day().timeInMinutes = minute;
        Day().currentTime = minute / 720.0f;
    }

    bool Shown(std::string_view path) {
        GameObject* o = game->Object(path);
        return o && o->activeInHierarchy();
    }

    int SavedInt(const std::string& key) { return game->store().LoadInt(key, 0); }
};

}  // namespace vk::day_test
