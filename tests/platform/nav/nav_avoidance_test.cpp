// Our avoidance sampling against DetourCrowd's on random scenes: the same velocity, bit for
// bit, and the same number of candidates scored.
#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/nav/avoidance_sampler.h"

namespace vk {
namespace {

struct AgentCase {
    float pos[3], vel[3], dvel[3];
    float rad, vmax;
};

TEST(AvoidanceSampler, ChoosesTheLibrarysVelocityBitForBit) {
    std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> lib(
        dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery);
    ASSERT_TRUE(lib->init(AvoidanceSampler::kMaxCircles, AvoidanceSampler::kMaxSegments));
    AvoidanceSampler ours;
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto vec = [&](float* v, float scale) {
        v[0] = unit(rng) * scale;
        v[1] = unit(rng) * 0.05f;
        v[2] = unit(rng) * scale;
    };
    // The crowd's settings, the library's defaults, and a finer, deeper pattern. (An even
    // number of directions makes the library sample a slot it never wrote, so only odd ones
    // can be compared.)
    dtObstacleAvoidanceParams settings[3] = {};
    for (dtObstacleAvoidanceParams& p : settings) {
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
    }
    settings[0].velBias = 0.5f;
    settings[0].adaptiveDepth = 3;
    settings[2].adaptiveDivs = 5;
    settings[2].adaptiveRings = 3;
    settings[2].adaptiveDepth = 4;

    int chose = 0;
    for (int n = 0; n < 20000; ++n) {
        AgentCase s{};
        vec(s.pos, 10.0f);
        vec(s.vel, 2.0f);
        vec(s.dvel, 3.0f);
        s.rad = 0.2f + 0.3f * (unit(rng) + 1.0f);
        s.vmax = n % 13 == 0 ? 0.0f : 0.5f + 1.5f * (unit(rng) + 1.0f);
        if (n % 17 == 0) std::memset(s.dvel, 0, sizeof s.dvel);
        lib->reset();
        ours.Reset();
        const int circles = static_cast<int>(rng() % 9);  // past the limit now and then
        for (int i = 0; i < circles; ++i) {
            float p[3], v[3], dv[3];
            vec(p, 1.5f);
            for (int k = 0; k < 3; ++k) p[k] += s.pos[k];
            if (i == 0 && n % 5 == 0) std::memcpy(p, s.pos, sizeof p);  // right on top
            vec(v, 2.0f);
            vec(dv, 2.0f);
            const float r = 0.2f + 0.2f * (unit(rng) + 1.0f);
            lib->addCircle(p, r, v, dv);
            ours.AddCircle(p, r, v, dv);
        }
        const int segments = static_cast<int>(rng() % 11);
        for (int i = 0; i < segments; ++i) {
            float p[3], q[3];
            vec(p, 2.0f);
            vec(q, 2.0f);
            for (int k = 0; k < 3; ++k) {
                p[k] += s.pos[k];
                q[k] += s.pos[k];
            }
            if (i == 0 && n % 3 == 0) {  // a wall the agent touches
                p[0] = s.pos[0] - 1.0f;
                q[0] = s.pos[0] + 1.0f;
                p[2] = q[2] = s.pos[2] + 0.005f * unit(rng);
            }
            lib->addSegment(p, q);
            ours.AddSegment(p, q);
        }
        const dtObstacleAvoidanceParams& params = settings[n % 3];
        float libVel[3], ourVel[3];
        const int libCount =
            lib->sampleVelocityAdaptive(s.pos, s.rad, s.vmax, s.vel, s.dvel, libVel, &params);
        const int ourCount = ours.Sample(s.pos, s.rad, s.vmax, s.vel, s.dvel, ourVel, params);
        SCOPED_TRACE("scene " + std::to_string(n));
        ASSERT_EQ(ourCount, libCount);
        ASSERT_EQ(std::memcmp(ourVel, libVel, sizeof ourVel), 0)
            << ourVel[0] << "," << ourVel[2] << " against " << libVel[0] << "," << libVel[2];
        chose += libVel[0] != 0.0f || libVel[2] != 0.0f;
    }
    EXPECT_GT(chose, 10000) << "most scenes leave the agent somewhere to go";
}

}  // namespace
}  // namespace vk
