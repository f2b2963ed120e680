#pragma once

// The manager on a floor, built in code: a 20 x 20 floor (top at y = 0, x and z from -10 to
// 10) with a lower floor far below, and the player with its capsule, movement, animation,
// animator and a looping footstep source, plus the joystick hint. Driven through the engine's
// input as the client and scripts drive it.

#include <gtest/gtest.h>

#include <string>

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/image.h"
#include "player/player_animation_c.h"
#include "player/player_move.h"
#include "scene/scene_catalog.h"
#include "support/small_bank.h"

namespace vk::playertest {

inline constexpr float kWalk = 3.0f;
inline constexpr float kRun = 6.0f;

struct PlayerScene : testing::EngineTest {
    // Set before Load.
    Vec3 start{0.0f, 0.1f, 0.0f};
    Vec3 startEuler{0.0f};
    bool notRun = false;
    bool driveAnimator = true;

    void SetUp() override {
        RegisterGameTypes();
        engine.scenes().Register("Walk", [this](Scene& s) { Build(s); });
    }

    // Loads the scene and lets the player settle on the floor.
    void Load() {
        ASSERT_TRUE(engine.scenes().LoadScene("Walk"));
        Frames(10);
        ASSERT_TRUE(controller().isGrounded()) << "the player did not land on the floor";
    }

    Input& input() { return engine.input(); }
    void Stick(float horizontal, float vertical) {
        input().SetAxis("Horizontal", horizontal);
        input().SetAxis("Vertical", vertical);
    }
    void Sprint(bool held) { input().SetButton("Sprint", held); }

    GameObject& playerObject() { return *engine.scene()->Find("Player"); }
    PlayerMove& move() { return *playerObject().GetComponent<PlayerMove>(); }
    PlayerAnimationC& anim() { return *playerObject().GetComponent<PlayerAnimationC>(); }
    CharacterController& controller() {
        return *playerObject().GetComponent<CharacterController>();
    }
    Animator& animator() { return *playerObject().GetComponent<Animator>(); }
    AudioSource& steps() { return *playerObject().GetComponent<AudioSource>(); }
    GameObject& hand() { return *engine.scene()->Find("Hand"); }
    GameObject& handImage() { return *engine.scene()->Find("HandImage"); }
    Vec3 position() { return playerObject().transform().position(); }

  private:
    void Build(Scene& s) {
        GameObject& floor = s.CreateObject("Floor");
        floor.transform().SetLocalPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        GameObject& below = s.CreateObject("Below");
        below.transform().SetLocalPosition({0, -40.5f, 0});
        below.AddComponent<BoxCollider>().SetSize({200, 1, 200});

        GameObject& h = s.CreateObject("Hand");
        Image& handHint = h.AddComponent<Image>();
        h.SetActive(false);
        GameObject& hi = s.CreateObject("HandImage");

        GameObject& p = s.CreateObject("Player");
        p.tag = "Player";
        p.transform().SetLocalPosition(start);
        p.transform().SetLocalEulerAngles(startEuler);
        CharacterController& cc = p.AddComponent<CharacterController>();
        cc.SetRadius(0.4f);
        cc.SetHeight(1.8f);
        cc.SetCenter({0, 0.9f, 0});
        PlayerMove& m = p.AddComponent<PlayerMove>();
        m.Walkspeed = kWalk;
        m.RunSpeed = kRun;
        m.Hand = &handHint;
        PlayerAnimationC& a = p.AddComponent<PlayerAnimationC>();
        a.b_Animator = driveAnimator;
        a.Not_run = notRun;
        a.runMaxAnimationSpeed = 0.8f;
        a.Handimage = &hi;
        // Left talking by a desk scene; the start of play clears it.
        p.AddComponent<Animator>().SetBool("talking", true);
        AudioSource& footsteps = p.AddComponent<AudioSource>();
        footsteps.clip = "footsteps";
        footsteps.loop = true;
        footsteps.SetEnabled(false);

        for (GameObject* o : s.Roots()) s.Awaken(*o);
    }
};

}  // namespace vk::playertest
