#pragma once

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
    struct Circle {
        float p[3], vel[3], dvel[3], rad;
        // Worked out for the agent: the direction to it and the side to pass it on, where it
        // lies from the agent and how far apart the two may come.
        float dp[3], np[3];
        float sx, sz, c;
    };
    struct Segment {
        float p[3], q[3];
        bool touch;
        // Worked out for the agent: the wall's direction, its normal, the agent from its start,
        // and the cross product of those two.
        float vx, vz, wx, wz, vw, nx, nz;
    };

    void Prepare(const float* pos, float rad, const float* dvel);
    float Score(const float* vcand, const float* vel, const float* dvel, float minPenalty) const;
    // Four candidates scored in full, side by side, given what straying costs each (vpen,
    // vcpen): the soonest hit among all obstacles and the penalty, from which Sample takes
    // the library's decision.
    struct Scores {
        float vpen[4], vcpen[4], tmin[4], penalty[4];
    };
    void ScoreFour(const float* vx, const float* vz, const float* vel, Scores& out) const;
    // The best candidate of one refinement around `res` (0 when none is usable), adding the
    // candidates scored to ns.
    void BestOneByOne(const float* pat, int npat, const float* res, float cr, float vmax,
                      const float* vel, const float* dvel, float* bvel, int& ns) const;
    void BestSideBySide(const float* pat, int npat, const float* res, float cr, float vmax,
                        const float* vel, const float* dvel, float* bvel, int& ns) const;

    Circle circles_[kMaxCircles];
    Segment segments_[kMaxSegments];
    int ncircles_ = 0;
    int nsegments_ = 0;
    float weightDesVel_ = 0, weightCurVel_ = 0, weightSide_ = 0, weightToi_ = 0;
    float horizTime_ = 0, invHorizTime_ = 0, invVmax_ = 0;
};

}  // namespace vk
