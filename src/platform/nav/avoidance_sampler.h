#pragma once

#include <cstdint>

struct dtObstacleAvoidanceParams;

namespace vk {

// The crowd's choice of a safe velocity among nearby agents and walls: DetourCrowd's adaptive
// sampling (a ring pattern around the wanted velocity, refined a few times, each candidate
// scored by how far it strays and how soon it would hit something), with what does not change
// from candidate to candidate worked out once per agent. Every score is the library's, operation
// for operation, so the chosen velocity is bit for bit the one dtObstacleAvoidanceQuery picks.
class AvoidanceSampler {
  public:
    static constexpr int kMaxCircles = 6;
    static constexpr int kMaxSegments = 8;

    void Reset() { ncircles_ = nsegments_ = 0; }
    // As many as the crowd's query keeps (6 and 8); more are dropped, as there.
    void AddCircle(const float* pos, float rad, const float* vel, const float* dvel);
    void AddSegment(const float* p, const float* q);

    // Writes the chosen velocity to nvel; returns how many candidates were scored.
    int Sample(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
               float* nvel, const dtObstacleAvoidanceParams& params);

  private:
    // Obstacles are kept side by side, four to a group, so one candidate meets four at once.
    static constexpr int kSlots = 8;

    struct Circle {
        float p[3], vel[3], dvel[3], rad;
    };
    struct Segment {
        float p[3], q[3];
    };
    // Worked out for the agent, one field per array: a neighbour's velocity, the direction to
    // it and the side to pass it on, where it lies from the agent and how far apart the two
    // may come (spare slots never meet); a wall's normal, direction, the agent from its start
    // and the cross product of those two, and whether the agent already touches it.
    struct Obstacles {
        alignas(16) float cvx[kSlots], cvz[kSlots], dpx[kSlots], dpz[kSlots];
        alignas(16) float npx[kSlots], npz[kSlots], sx[kSlots], sz[kSlots], c[kSlots];
        alignas(16) float nx[kSlots], nz[kSlots], vx[kSlots], vz[kSlots];
        alignas(16) float wx[kSlots], wz[kSlots], vw[kSlots];
        alignas(16) std::uint32_t touch[kSlots];
    };

    void Prepare(const float* pos, float rad, const float* dvel);
    void TakeParams(const dtObstacleAvoidanceParams& params, float vmax);
    // The soonest hit over every obstacle (or the horizon) and the mean side cost, as the
    // library reaches them for a candidate it scores in full; false as soon as some obstacle
    // is hit sooner than tThreshold, when the library gives the candidate up.
    bool Hits(float vx, float vz, const float* vel, float tThreshold, float& tmin,
              float& side) const;
    // Whether a candidate whose straying leaves minPen of the best penalty can still win.
    bool MayWin(float minPen) const;
    // The hits of a refinement's best, whose velocity is the centre of the next refinement:
    // they are the same there, so need not be found again.
    struct Kept {
        bool valid = false;
        std::uint32_t x = 0, z = 0;
        float tmin = 0, side = 0;
    };
    // One refinement's best candidate around res (0 when none is usable), adding the candidates
    // scored to ns.
    void Best(int npat, const float* res, float cr, float vmax, const float* vel, const float* dvel,
              float* bvel, int& ns, Kept& kept) const;

    static constexpr int kMaxPattern =
        32 * 4 + 1;  // DT_MAX_PATTERN_DIVS rings of DT_MAX_PATTERN_RINGS
    static constexpr int kPatternSlots = (kMaxPattern + 3) / 4 * 4;

    Circle circles_[kMaxCircles];
    Segment segments_[kMaxSegments];
    int ncircles_ = 0;
    int nsegments_ = 0;
    Obstacles obs_;
    alignas(16) float px_[kPatternSlots] = {}, pz_[kPatternSlots] = {};

    float weightDesVel_ = 0, weightCurVel_ = 0, weightSide_ = 0, weightToi_ = 0;
    float horizTime_ = 0, invHorizTime_ = 0, invVmax_ = 0;
    // Whether the weights in use allow the shortcut, and the largest share of the best penalty
    // left over at which the library gives a candidate up before looking at any obstacle
    // (below it, too); the share is kept while the hit weight and the horizon stay the same.
    float keptToi_ = 0, keptHoriz_ = 0;
    float givesUpBelow_ = 0;
    bool shortcut_ = false;
    // The ring pattern's turns, kept while the number of directions stays the same.
    int keptDivs_ = 0;
    float stepCos_ = 0, stepSin_ = 0, halfCos_ = 0, halfSin_ = 0;
};

}  // namespace vk
