// Our avoidance sampling against DetourCrowd's on random scenes: the same velocity, bit for
// bit, and the same number of candidates scored.
#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/avoidance_sampler.h"

namespace vk {
namespace {

struct AgentCase {
    float pos[3], vel[3], dvel[3];
    float rad, vmax;
};

struct Obstacle {
    float p[3], v[3], dv[3], r;
};
struct Wall {
    float p[3], q[3];
};

dtObstacleAvoidanceParams CrowdSettings() {
    dtObstacleAvoidanceParams p{};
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
    return p;
}

// Both samplers on one scene; a mismatch is reported with the scene's number.
class SideBySide {
  public:
    SideBySide() : lib_(dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery) {
        ok_ = lib_->init(AvoidanceSampler::kMaxCircles, AvoidanceSampler::kMaxSegments);
    }
    bool ready() const { return ok_; }

    // Whether the agent was left somewhere to go.
    bool Compare(const AgentCase& s, const std::vector<Obstacle>& circles,
                 const std::vector<Wall>& walls, const dtObstacleAvoidanceParams& params,
                 const std::string& what, float* chosen = nullptr) {
        lib_->reset();
        ours_.Reset();
        for (const Obstacle& c : circles) {
            lib_->addCircle(c.p, c.r, c.v, c.dv);
            ours_.AddCircle(c.p, c.r, c.v, c.dv);
        }
        for (const Wall& w : walls) {
            lib_->addSegment(w.p, w.q);
            ours_.AddSegment(w.p, w.q);
        }
        float libVel[3], ourVel[3];
        const int libCount =
            lib_->sampleVelocityAdaptive(s.pos, s.rad, s.vmax, s.vel, s.dvel, libVel, &params);
        const int ourCount = ours_.Sample(s.pos, s.rad, s.vmax, s.vel, s.dvel, ourVel, params);
        SCOPED_TRACE(what);
        EXPECT_EQ(ourCount, libCount);
        EXPECT_EQ(std::memcmp(ourVel, libVel, sizeof ourVel), 0)
            << ourVel[0] << "," << ourVel[2] << " against " << libVel[0] << "," << libVel[2];
        if (chosen) std::memcpy(chosen, libVel, sizeof libVel);
        return libVel[0] != 0.0f || libVel[2] != 0.0f;
    }

  private:
    std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> lib_;
    AvoidanceSampler ours_;
    bool ok_ = false;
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
    dtObstacleAvoidanceParams settings[3] = {CrowdSettings(), CrowdSettings(), CrowdSettings()};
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

// Weights that change from one agent to the next (what is kept for one set must not leak into
// the next), and weights for which giving a candidate up early cannot be decided once for all:
// a side cost that pays to stray, no cost for hitting, a horizon of zero or below.
TEST(AvoidanceSampler, FollowsTheLibraryWhateverTheWeights) {
    SideBySide both;
    ASSERT_TRUE(both.ready());
    struct Weights {
        const char* name;
        float desVel, curVel, side, toi, horiz;
        int divs;
    };
    const Weights table[] = {
        {"the crowd's", 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 7},
        {"the side pays well", 2.0f, 0.75f, -20.0f, 2.5f, 2.5f, 7},
        {"hits weigh more", 2.0f, 0.75f, 0.75f, 9.0f, 2.5f, 7},
        {"a short horizon", 2.0f, 0.75f, 0.75f, 2.5f, 0.6f, 5},
        {"a long horizon", 1.0f, 0.5f, 0.3f, 1.5f, 7.0f, 9},
        {"straying is free", 0.0f, 0.0f, 0.75f, 2.5f, 2.5f, 7},
        {"the side pays", 2.0f, 0.75f, -1.5f, 2.5f, 2.5f, 7},
        {"hits cost nothing", 2.0f, 0.75f, 0.75f, 0.0f, 2.5f, 7},
        {"hits pay", 2.0f, 0.75f, 0.75f, -2.5f, 2.5f, 3},
        {"no horizon", 2.0f, 0.75f, 0.75f, 2.5f, 0.0f, 7},
        {"a horizon behind", 2.0f, 0.75f, 0.75f, 2.5f, -1.0f, 7},
    };
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int chose = 0;
    for (int n = 0; n < 6000; ++n) {
        const Weights& w = table[n % std::size(table)];
        dtObstacleAvoidanceParams params = CrowdSettings();
        params.weightDesVel = w.desVel;
        params.weightCurVel = w.curVel;
        params.weightSide = w.side;
        params.weightToi = w.toi;
        params.horizTime = w.horiz;
        params.adaptiveDivs = static_cast<unsigned char>(w.divs);
        params.adaptiveDepth = 3;
        AgentCase s{};
        for (int k : {0, 2}) {
            s.pos[k] = unit(rng) * 5.0f;
            s.vel[k] = unit(rng) * 1.5f;
            s.dvel[k] = unit(rng) * 2.0f;
        }
        s.rad = 0.3f;
        s.vmax = 2.0f;
        std::vector<Obstacle> circles(rng() % 7);
        for (Obstacle& c : circles) {
            c = {{s.pos[0] + unit(rng), 0, s.pos[2] + unit(rng)},
                 {unit(rng), 0, unit(rng)},
                 {unit(rng), 0, unit(rng)},
                 0.3f};
        }
        std::vector<Wall> walls(rng() % 9);
        for (Wall& l : walls) {
            l = {{s.pos[0] + 2 * unit(rng), 0, s.pos[2] + 2 * unit(rng)},
                 {s.pos[0] + 2 * unit(rng), 0, s.pos[2] + 2 * unit(rng)}};
        }
        chose += both.Compare(s, circles, walls, params,
                              std::string(w.name) + ", scene " + std::to_string(n));
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(chose, 3000);
}

// Mirror-image scenes: the agent heads along x with its neighbours and walls in pairs mirrored
// across its path, so each candidate's mirror image scores the same up to how the sums round.
// Which of the two is taken then hangs on the last bit of every score.
TEST(AvoidanceSampler, BreaksMirrorTiesAsTheLibraryDoes) {
    SideBySide both;
    ASSERT_TRUE(both.ready());
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    dtObstacleAvoidanceParams params = CrowdSettings();
    params.velBias = 0.5f;
    params.adaptiveDepth = 3;
    int leaning = 0;
    for (int n = 0; n < 8000; ++n) {
        AgentCase s{};
        s.pos[0] = unit(rng) * 5.0f;
        s.vel[0] = 1.0f + unit(rng) * 0.5f;
        s.dvel[0] = 1.5f + unit(rng) * 0.5f;
        s.rad = 0.3f;
        s.vmax = 2.0f;
        std::vector<Obstacle> circles;
        const int pairs = static_cast<int>(rng() % 4);
        for (int i = 0; i < pairs; ++i) {
            Obstacle c{{s.pos[0] + 1.5f * unit(rng), 0, 0.2f + unit(rng) + 1.0f},
                       {unit(rng), 0, unit(rng)},
                       {unit(rng), 0, unit(rng)},
                       0.2f + 0.1f * (unit(rng) + 1.0f)};
            Obstacle m = c;
            m.p[2] = -c.p[2];
            m.v[2] = -c.v[2];
            m.dv[2] = -c.dv[2];
            circles.push_back(rng() % 2 ? c : m);
            circles.push_back(circles.back().p[2] == c.p[2] ? m : c);
        }
        std::vector<Wall> walls;
        const int wallPairs = static_cast<int>(rng() % 5);
        for (int i = 0; i < wallPairs; ++i) {
            Wall w{{s.pos[0] + 2 * unit(rng), 0, 0.1f + unit(rng) + 1.0f},
                   {s.pos[0] + 2 * unit(rng), 0, 0.1f + unit(rng) + 1.0f}};
            Wall m{{w.q[0], 0, -w.q[2]}, {w.p[0], 0, -w.p[2]}};
            walls.push_back(w);
            walls.push_back(m);
        }
        float chosen[3];
        both.Compare(s, circles, walls, params, "mirror scene " + std::to_string(n), chosen);
        if (::testing::Test::HasFailure()) return;
        leaning += chosen[2] != 0.0f;
    }
    EXPECT_GT(leaning, 1000) << "most scenes turn the agent to one side or the other";
}

// The finest pattern the library allows, with an even number of directions: the library then
// reads a slot it never wrote, so only the bounds can be held to. The pattern is the largest,
// and every velocity chosen is one a candidate could take.
TEST(AvoidanceSampler, TheFinestPatternStaysWithinReach) {
    AvoidanceSampler ours;
    dtObstacleAvoidanceParams params = CrowdSettings();
    params.adaptiveDivs = DT_MAX_PATTERN_DIVS;
    params.adaptiveRings = DT_MAX_PATTERN_RINGS;
    params.adaptiveDepth = 2;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int n = 0; n < 200; ++n) {
        ours.Reset();
        const float pos[3] = {unit(rng), 0, unit(rng)};
        const float vel[3] = {unit(rng), 0, unit(rng)};
        const float dvel[3] = {unit(rng) * 2, 0, unit(rng) * 2};
        const float p[3] = {pos[0] + 0.5f, 0, pos[2]};
        ours.AddCircle(p, 0.3f, vel, vel);
        const float vmax = 1.5f;
        float nvel[3];
        const int count = ours.Sample(pos, 0.3f, vmax, vel, dvel, nvel, params);
        SCOPED_TRACE("scene " + std::to_string(n));
        EXPECT_GT(count, 0);
        EXPECT_LE(count, params.adaptiveDepth * (DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1));
        EXPECT_LE(std::sqrt(nvel[0] * nvel[0] + nvel[2] * nvel[2]), vmax + 0.001f);
    }
}

}  // namespace
}  // namespace vk
