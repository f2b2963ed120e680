#pragma once

// The game-flow bank with the entrance scanner: its panel (fill bar, scanning picture, pad,
// text) under the GameManager's DoorScanner object, the staff doors, the deposit desk, the
// scanner post with its goal child, the hint arrows and the follow camera with its views.

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager_fixture.h"
#include "core/task_arrows.h"
#include "customers/door.h"
#include "customers/door_scanner.h"
#include "platform/media/look.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "player/camera_position_changer.h"
#include "player/rpg_camera.h"

namespace vk::doors_test {

struct ScannerBank : testing::SmallBank {
    void SetUp() override {
        extra = [this](Scene& s) { AddScanner(s); };
        testing::SmallBank::SetUp();
    }

    // Loads the bank at an onboarding step and lets the start of play settle.
    void LoadAt(int step) {
        store.StoreInt("num", step);
        Load();
        Wait(1.0f);
    }

    DoorScanner& scanner() { return *scene().Instance<DoorScanner>(); }
    Button& pad() { return *Obj("ScanPad").GetComponent<Button>(); }
    Door& door(const std::string& name) { return *Obj(name).GetComponent<Door>(); }
    float fill() { return Obj("ScanFill").GetComponent<Image>()->fillAmount(); }
    std::string scanText() { return TextOf(scanner().ScanText); }
    Transform& camera() { return Obj("Camera").transform(); }
    // How far, in degrees, the camera's view is from pointing at the object.
    float CameraOffFrom(const std::string& name) {
        const Vec3 to = glm::normalize(Obj(name).transform().position() - camera().position());
        return glm::degrees(std::acos(std::clamp(glm::dot(camera().forward(), to), -1.0f, 1.0f)));
    }

    // Holds the pad for `seconds`, then lets go (when `release`).
    void Hold(float seconds, bool release = true) {
        ASSERT_TRUE(pad().PointerDown());
        Wait(seconds);
        if (release) pad().PointerUp();
    }

  private:
    GameObject& Add(Scene& s, const std::string& name, Transform* parent = nullptr,
                    bool active = true) {
        GameObject& o = s.CreateObject(name, parent);
        o.SetActive(active);
        return o;
    }

    void AddScanner(Scene& s) {
        auto& gmo = *s.Find("GameManager")->GetComponent<GameManager>();
        auto& tp = *s.Find("Tracker")->GetComponent<storePurchase>();

        // The staff doors slide aside, as in the bank.
        for (auto [name, field, dx] :
             {std::tuple{"StoreDoor3", &storePurchase::StoreDoor3, -1.0f},
              std::tuple{"StoreDoor4", &storePurchase::StoreDoor4, 1.0f}}) {
            GameObject& d = Add(s, name);
            d.transform().SetLocalPosition(Vec3(dx, 0.0f, 10.0f));
            d.layer = GameManager::kInteractableLayer;
            d.AddComponent<Outline>();
            auto& door = d.AddComponent<Door>();
            door.IsRotatingDoor = false;
            door.SlideDirection = Vec3(dx, 0.0f, 0.0f);
            door.ReverseSlideDirection = Vec3(0.0f);
            tp.*field = &d;
        }

        gmo.DepositDesk = &Add(s, "DepositDesk");
        gmo.DepositDesk->transform().SetLocalPosition(Vec3(-8.0f, 1.0f, 6.0f));
        gmo.DepositDesk->AddComponent<Indicator>().SetEnabled(false);
        gmo.DepositThings = {&Add(s, "DepositThing0"), &Add(s, "DepositThing1")};
        gmo.Scanner = &Add(s, "Scanner");
        gmo.Scanner->AddComponent<Indicator>().SetEnabled(false);
        Add(s, "ScannerTarget", &gmo.Scanner->transform()).tag = "Target";

        auto& arrows = Add(s, "Arrows").AddComponent<TaskArrows>();
        arrows.Scanner_Arrow = &Add(s, "Scanner_Arrow");
        arrows.DepositPc_Arrow = &Add(s, "DepositPc_Arrow", nullptr, false);

        GameObject& cam = Add(s, "Camera");
        cam.transform().SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
        cam.AddComponent<RPGCamera>().moveDuration = 0.5f;
        cam.AddComponent<CameraPositionChanger>();

        // The panel: the GameManager's DoorScanner object holds the widgets.
        Transform* panel = &gmo.DoorScanner->transform();
        auto& image = Add(s, "ScanFill", panel).AddComponent<Image>();
        image.SetFillAmount(0.0f);
        GameObject& scanImage = Add(s, "ScanImage", panel, false);
        auto& text = Add(s, "ScanText", panel).AddComponent<Text>();
        auto& button = Add(s, "ScanPad", panel).AddComponent<Button>();

        auto& sc = Add(s, "ScannerUnit").AddComponent<DoorScanner>();
        sc.fillImage = &image;
        sc.ScanImage = &scanImage;
        sc.button = &button;
        sc.ScanText = &text;
        button.onDown.AddPersistent([&sc] { sc.OnButtonPressed(); });
        button.onUp.AddPersistent([&sc] { sc.OnButtonReleased(); });
    }
};

}  // namespace vk::doors_test
