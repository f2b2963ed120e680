#pragma once

// The real bank (MainScene from content/) as the interaction tests drive it: started over a
// store prepared by the test, with lookups for the look ray, the points, the desks and what
// the screen shows.

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "customers/interactable.h"
#include "customers/interactable_raycast.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace vk::testing {

using Keys = std::initializer_list<std::pair<const char*, int>>;

class InteractionGame : public ::testing::Test {
  public:
    static TestGame::Options Later() {
        TestGame::Options o;
        o.scene = "";
        return o;
    }

    // Starts the bank over these saved keys and lets the start of play (the front doors at
    // 0.3 s) run.
    void StartWith(Keys keys) {
        for (const auto& [key, value] : keys) game.store().StoreInt(key, value);
        game.Start();
        game.Wait(0.5);
    }
    // Past the onboarding and the first-start grant: no bonus lands while a test measures.
    void StartPastOnboarding(Keys more = {}) {
        game.store().StoreInt("num", 21);
        game.store().StoreInt("StartAmount", 1);
        game.store().StoreInt("FirstTime", 1);  // no swipe tutorial over the joystick
        StartWith(more);
    }

    Scene& scene() { return game.scene(); }
    GameManager& gm() { return *scene().Instance<GameManager>(); }
    storePurchase& tracker() { return *scene().Instance<storePurchase>(); }
    interactableRaycast& ray() { return *scene().FindObjectOfType<interactableRaycast>(true); }
    PlayerObjectHolderManager& holder() {
        return *scene().FindObjectOfType<PlayerObjectHolderManager>(true);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = game.Object(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    Interactable& point(const std::string& path) {
        auto* p = object(path).GetComponent<Interactable>();
        if (!p) throw std::runtime_error("no Interactable on " + path);
        return *p;
    }
    Counter& counter(const std::string& desk) { return *object(desk).GetComponent<Counter>(); }

    void ScanDone() { ASSERT_TRUE(WritePart(scene(), "DoorScanner", "Scan", Value(true))); }
    void SetLevel(int level) {
        game.store().StoreInt("CurrentLevel", level);
        WritePart(scene(), "LevelBarHandling", "currentLevel", Value(level));
    }

    std::string Notice() { return gm().notices.Unlock_Text ? gm().notices.Unlock_Text->text : ""; }
    std::string Task() {
        return gm().notices.CurrentTaskText ? gm().notices.CurrentTaskText->text : "";
    }
    bool Shown(const std::string& path) { return object(path).activeSelf(); }
    bool Outlined(const std::string& path) {
        auto* o = object(path).GetComponent<Outline>();
        return o && o->enabled();
    }
    bool DotGreen() {
        const Image* dot = gm().DOT->GetComponent<Image>();
        return dot->color == Vec3(0.0f, 1.0f, 0.0f);
    }
    bool DotWhite() { return gm().DOT->GetComponent<Image>()->color == Vec3(1.0f); }
    int Saved(const char* key) { return game.store().LoadInt(key, 0); }

    TestGame game{Later()};
};

}  // namespace vk::testing
