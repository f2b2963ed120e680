#pragma once

// A small bank hall built in code for the camera tests: the manager with its capsule, the
// camera object carrying the follow camera and the view changer, the ten fixed views, the
// robbery point and a parking slot. Tests add walls and columns through `extra`.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/camera.h"
#include "platform/physics/character_controller.h"
#include "player/camera_position_changer.h"
#include "player/rpg_camera.h"
#include "support/small_bank.h"

namespace vk::camtest {

struct ViewAnchor {
    const char* field;  // the changer's field holding the anchor
    const char* op;     // the operation that glides there
    Vec3 position;
    Vec3 euler;
};

// Spread out and turned every way, so a glide that ends at the wrong anchor shows.
inline const ViewAnchor kViews[] = {
    {"BillingPostion", "MoveToBillingPostion", {-2.5f, 1.75f, 5.5f}, {15.0f, 180.0f, 0.0f}},
    {"LoanPostion", "MoveToLoanPostion", {-7.5f, 1.75f, 5.5f}, {12.0f, 170.0f, 0.0f}},
    {"LoanRecPostion", "MoveToLoanRecPostion", {7.5f, 1.8f, 5.5f}, {10.0f, 200.0f, 0.0f}},
    {"RecCamPosition", "MoveRecCamPostion", {12.0f, 1.75f, -6.5f}, {20.0f, 270.0f, 0.0f}},
    {"WithdrawCamPosition", "MoveWithdrawCamPostion", {2.5f, 1.7f, 5.0f}, {15.0f, 160.0f, 0.0f}},
    {"BillCamPosition", "MoveBillCamPostion", {-12.5f, 2.0f, 5.5f}, {25.0f, 185.0f, 0.0f}},
    {"InvesementCamPosition",
     "MoveInvestmentCamPostion",
     {12.5f, 1.6f, 4.0f},
     {5.0f, 135.0f, 0.0f}},
    {"CarLoanPostion", "MoveCarLoanCamPostion", {-19.0f, 1.75f, -4.0f}, {15.0f, 90.0f, 0.0f}},
    {"EmpCamPosition", "MoveToEmpAreaPostion", {15.0f, 1.7f, 1.2f}, {12.0f, 25.0f, 0.0f}},
    {"DayEndCamPosition", "MoveToDayEndPostion", {0.0f, 9.0f, -13.5f}, {35.0f, 0.0f, 0.0f}},
};

inline const Vec3 kThiefPoint{15.5f, 1.5f, 8.4f};
inline const Vec3 kParkingSlot{-14.0f, 0.0f, -9.0f};

struct CameraScene : testing::EngineHarness {
    GameObject* player = nullptr;
    GameObject* cam = nullptr;
    RPGCamera* follow = nullptr;
    CameraPositionChanger* views = nullptr;

    // Builds and loads the hall; `extra` places more objects before anything wakes.
    void Load(std::function<void(Scene&)> extra = nullptr) {
        engine.scenes().Register("CameraHall", [this, extra](Scene& s) { Build(s, extra); });
        ASSERT_TRUE(engine.scenes().LoadScene("CameraHall"));
        engine.StepFixed();
    }

    Scene& scene() { return *engine.scene(); }
    Input& input() { return engine.input(); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    GameObject* Find(const std::string& name) { return scene().Find(name); }

    bool Call(Component& c, const std::string& op, std::initializer_list<Value> args = {}) {
        const std::vector<Value> a(args);
        return c.CallOperation(op, a);
    }

    // A box collider in world space, tagged or not.
    static GameObject& Box(Scene& s, const std::string& name, Vec3 position, Vec3 size,
                           const std::string& tag = "Untagged", bool trigger = false) {
        GameObject& o = s.CreateObject(name);
        o.tag = tag;
        o.transform().SetLocalPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }

  private:
    void Build(Scene& s, const std::function<void(Scene&)>& extra) {
        GameObject& p = s.CreateObject("Player");
        p.tag = "Player";
        auto& capsule = p.AddComponent<CharacterController>();
        capsule.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        capsule.SetRadius(0.35f);
        capsule.SetHeight(2.0f);
        player = &p;

        GameObject& c = s.CreateObject("PlayerCam");
        c.tag = "MainCamera";
        c.transform().SetLocalPosition(Vec3(0.6f, 2.4f, -4.0f));
        c.AddComponent<Camera>();
        follow = &c.AddComponent<RPGCamera>();
        views = &c.AddComponent<CameraPositionChanger>();
        cam = &c;
        // Wired by name, as content does, so a misspelt registration fails here.
        const TypeInfo& rpgType = TypeOf<RPGCamera>();
        ASSERT_NE(rpgType.FindField("target"), nullptr);
        ASSERT_TRUE(rpgType.FindField("target")->set(*follow, Value(player)));

        GameObject& anchors = s.CreateObject("CameraViews");
        const TypeInfo& viewType = TypeOf<CameraPositionChanger>();
        const auto wire = [&](const char* field, Vec3 pos, Vec3 euler) {
            GameObject& a = s.CreateObject(field, &anchors.transform());
            a.transform().SetLocalPosition(pos);
            a.transform().SetLocalEulerAngles(euler);
            const FieldInfo* f = viewType.FindField(field);
            ASSERT_NE(f, nullptr) << field;
            ASSERT_TRUE(f->set(*views, Value(&a))) << field;
        };
        for (const ViewAnchor& v : kViews) wire(v.field, v.position, v.euler);
        wire("ThiefPosition", kThiefPoint, Vec3(0.0f));
        GameObject& slot = s.CreateObject("ParkingSlot");
        slot.transform().SetLocalPosition(kParkingSlot);

        if (extra) extra(s);
        for (GameObject* root : s.Roots()) s.Awaken(*root);
    }
};

inline float Yaw(const GameObject& o) {
    return o.transform().eulerAngles().y;
}
inline float Pitch(const GameObject& o) {
    return o.transform().eulerAngles().x;
}
// Degrees between two rotations.
inline float Off(const Quat& a, const Quat& b) {
    return AngleBetween(a, b);
}

}  // namespace vk::camtest
