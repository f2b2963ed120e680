#pragma once

// A bare scene for the doors: a door made with the fields a test gives, woken afterwards so it
// takes its starting pose as the scene would.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "customers/door.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "support/bare_scene.h"

namespace vk::doors_test {

// Frames are 1/60 s; a door with this speed advances its progress by exactly 1/4 a frame, so
// its poses are the ones for 0, 1/4, 1/2 and 3/4.
inline constexpr float kQuarterPerFrame = 15.0f;

struct DoorScene : test::BareScene {
    Door& MakeDoor(const std::string& name, Vec3 position, float yaw,
                   const std::function<void(Door&)>& setup = {}) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalEulerAngles(Vec3(0.0f, yaw, 0.0f));
        Door& d = o.AddComponent<Door>();
        if (setup) setup(d);
        scene.Awaken(o);
        return d;
    }

    // A player-sized capsule; the trigger volumes test its tag.
    GameObject& Walker(const std::string& tag, Vec3 position) {
        GameObject& o = scene.Spawn(tag + "Walker");
        o.tag = tag;
        o.transform().SetLocalPosition(position);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        c.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
        return o;
    }

    GameObject& Volume(const std::string& name, Vec3 position, Vec3 size) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetLocalPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        box.SetIsTrigger(true);
        return o;
    }

    // Runs frames until the door's animation is over; the frames it took.
    int RunAnimation(Door& d, int limit = 600) {
        int frames = 0;
        while (d.IsAnimating() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

// The yaw of a rotation in (-180, 180].
inline float Yaw(const Door& d) {
    float y = d.transform().eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

// The angle, in degrees, between the door's pose and the pose with the given angles.
inline float AngleTo(const Door& d, Vec3 euler) {
    return AngleBetween(d.transform().rotation(), EulerToQuat(euler));
}

}  // namespace vk::doors_test
