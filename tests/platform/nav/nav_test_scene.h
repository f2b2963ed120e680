#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"
#include "support/bare_scene.h"

namespace vk::navtest {

// A box from its centre and full size, turned by `yaw` degrees about y.
inline NavBox Box(Vec3 center, Vec3 size, float yaw = 0.0f) {
    NavBox b;
    b.center = center;
    b.halfExtents = size * 0.5f;
    b.rotation = EulerToQuat(0.0f, yaw, 0.0f);
    return b;
}

// A floor `sizeX` x `sizeZ` metres centred at (cx, cz) whose top is at y = 0.
inline NavBox Floor(float cx, float cz, float sizeX, float sizeZ) {
    return Box({cx, -0.5f, cz}, {sizeX, 1.0f, sizeZ});
}

inline float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Whether the segment a-b passes through the rectangle [lo, hi] in the x-z plane.
inline bool SegmentCrossesRect(Vec3 a, Vec3 b, Vec2 lo, Vec2 hi) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float p[2] = {a.x, a.z};
    const float d[2] = {b.x - a.x, b.z - a.z};
    const float mn[2] = {lo.x, lo.y};
    const float mx[2] = {hi.x, hi.y};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (p[i] < mn[i] || p[i] > mx[i]) return false;
            continue;
        }
        float ta = (mn[i] - p[i]) / d[i];
        float tb = (mx[i] - p[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The distance in the x-z plane from the segment a-b to the rectangle [lo, hi] (0 if they meet).
inline float SegmentToRectDistance(Vec3 a, Vec3 b, Vec2 lo, Vec2 hi) {
    if (SegmentCrossesRect(a, b, lo, hi)) return 0.0f;
    auto pointToRect = [&](Vec2 p) {
        const Vec2 q = glm::clamp(p, lo, hi);
        return glm::length(p - q);
    };
    auto pointToSegment = [&](Vec2 p) {
        const Vec2 s0(a.x, a.z);
        const Vec2 d = Vec2(b.x, b.z) - s0;
        const float len2 = glm::dot(d, d);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s0, d) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (s0 + d * t));
    };
    float best = std::min(pointToRect({a.x, a.z}), pointToRect({b.x, b.z}));
    for (Vec2 corner : {lo, hi, Vec2(lo.x, hi.y), Vec2(hi.x, lo.y)})
        best = std::min(best, pointToSegment(corner));
    return best;
}

inline bool InsideRect(Vec3 p, Vec2 lo, Vec2 hi) {
    return p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y;
}

// A bare scene with navigation, stepped in fixed frames.
struct NavScene : test::BareScene {
    explicit NavScene(std::uint64_t seed = 1, int crowdThreads = 1)
        : BareScene("T", seed, crowdThreads) {}

    LogCapture captured{log};

    NavigationWorld& nav() { return scene.System<NavigationWorld>(); }

    // Whether a logged line contains `part`.
    bool Logged(std::string_view part) const {
        for (const LogLine& l : captured.Lines()) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    NavMeshAgent& AddAgent(const std::string& name, Vec3 position,
                           const std::function<void(NavMeshAgent&)>& setup = {}) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
        if (setup) setup(a);
        scene.Awaken(o);
        return a;
    }

    // Steps until `done` holds, calling `each` after every frame; the frames it took, or -1.
    int StepUntil(const std::function<bool()>& done, int maxFrames,
                  const std::function<void()>& each = {}) {
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (each) each();
            if (done()) return i;
        }
        return -1;
    }
};

// Stopped at the end of its path: nothing pending and hardly moving.
inline bool Settled(const NavMeshAgent& a) {
    return !a.pathPending() && glm::length(a.velocity()) < 0.02f;
}

// A 20 x 20 m floor with a wall across the middle: x in [-0.5, 0.5], z in [-4, 4], 2 m tall.
inline NavBuildInput WallScene() {
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 20, 20));
    in.obstacles.push_back(Box({0, 1, 0}, {1, 2, 8}));
    return in;
}

}  // namespace vk::navtest
