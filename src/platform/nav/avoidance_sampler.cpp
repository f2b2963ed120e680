// Each score below is DetourCrowd's, operation for operation and in the same order (floats do
// not reassociate), so the candidate chosen at every refinement is the library's. What the
// library works out again for every candidate but depends only on the agent (where an
// obstacle lies from it, a wall's direction) is worked out once in Prepare.
#include "platform/nav/avoidance_sampler.h"

#include <DetourCommon.h>
#include <DetourMath.h>
#include <DetourObstacleAvoidance.h>

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VK_AVOID_FOUR 1
#endif

namespace vk {
namespace {

constexpr float kNotMoving = 0.0001f;
constexpr float kParallel = 1e-6f;
constexpr float kTouching = 0.01f;
constexpr float kPi = 3.14159265f;
constexpr int kMaxPattern = DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1;
// Obstacles (neighbours and walls) from which candidates are scored four at a time.
constexpr int kSideBySide = 4;

void Normalize2D(float* v) {
    float d = dtMathSqrtf(v[0] * v[0] + v[2] * v[2]);
    if (d == 0) return;
    d = 1.0f / d;
    v[0] *= d;
    v[2] *= d;
}

void Rotate2D(float* dest, const float* v, float ang) {
    const float c = cosf(ang);
    const float s = sinf(ang);
    dest[0] = v[0] * c - v[2] * s;
    dest[2] = v[0] * s + v[2] * c;
    dest[1] = v[1];
}

}  // namespace

void AvoidanceSampler::AddCircle(const float* pos, float rad, const float* vel, const float* dvel) {
    if (ncircles_ >= kMaxCircles) return;
    Circle& c = circles_[ncircles_++];
    dtVcopy(c.p, pos);
    c.rad = rad;
    dtVcopy(c.vel, vel);
    dtVcopy(c.dvel, dvel);
}

void AvoidanceSampler::AddSegment(const float* p, const float* q) {
    if (nsegments_ >= kMaxSegments) return;
    Segment& s = segments_[nsegments_++];
    dtVcopy(s.p, p);
    dtVcopy(s.q, q);
}

void AvoidanceSampler::Prepare(const float* pos, float rad, const float* dvel) {
    for (int i = 0; i < ncircles_; ++i) {
        Circle& cir = circles_[i];
        const float orig[3] = {0, 0, 0};
        float dv[3];
        dtVsub(cir.dp, cir.p, pos);
        dtVnormalize(cir.dp);
        dtVsub(dv, cir.dvel, dvel);
        // Pass on the side the two are already drifting apart on.
        if (dtTriArea2D(orig, cir.dp, dv) < 0.01f) {
            cir.np[0] = -cir.dp[2];
            cir.np[2] = cir.dp[0];
        } else {
            cir.np[0] = cir.dp[2];
            cir.np[2] = -cir.dp[0];
        }
        cir.sx = cir.p[0] - pos[0];
        cir.sz = cir.p[2] - pos[2];
        const float r = rad + cir.rad;
        cir.c = (cir.sx * cir.sx + cir.sz * cir.sz) - r * r;
    }
    for (int i = 0; i < nsegments_; ++i) {
        Segment& seg = segments_[i];
        float t;
        seg.touch = dtDistancePtSegSqr2D(pos, seg.p, seg.q, t) < dtSqr(kTouching);
        seg.vx = seg.q[0] - seg.p[0];
        seg.vz = seg.q[2] - seg.p[2];
        seg.wx = pos[0] - seg.p[0];
        seg.wz = pos[2] - seg.p[2];
        seg.vw = seg.vz * seg.wx - seg.vx * seg.wz;
        seg.nx = -seg.vz;
        seg.nz = seg.vx;
    }
}

// The penalty of one candidate velocity, or minPenalty as soon as it cannot beat it.
float AvoidanceSampler::Score(const float* vcand, const float* vel, const float* dvel,
                              float minPenalty) const {
    const float vpen = weightDesVel_ * (dtVdist2D(vcand, dvel) * invVmax_);
    const float vcpen = weightCurVel_ * (dtVdist2D(vcand, vel) * invVmax_);
    // The soonest hit that would already cost more than the best so far.
    const float minPen = minPenalty - vpen - vcpen;
    const float tThreshold = (weightToi_ / minPen - 0.1f) * horizTime_;
    if (tThreshold - horizTime_ > -FLT_EPSILON) return minPenalty;

    float tmin = horizTime_;
    float side = 0;
    int nside = 0;
    // The velocity relative to each neighbour, reciprocally: half the dodging is theirs.
    const float ax = vcand[0] * 2 - vel[0];
    const float az = vcand[2] * 2 - vel[2];
    for (int i = 0; i < ncircles_; ++i) {
        const Circle& cir = circles_[i];
        const float vabx = ax - cir.vel[0];
        const float vabz = az - cir.vel[2];
        side += dtClamp(dtMin((cir.dp[0] * vabx + cir.dp[2] * vabz) * 0.5f + 0.5f,
                              (cir.np[0] * vabx + cir.np[2] * vabz) * 2),
                        0.0f, 1.0f);
        nside++;
        // When the two circles would meet and part again.
        float a = vabx * vabx + vabz * vabz;
        if (a < kNotMoving) continue;
        const float b = vabx * cir.sx + vabz * cir.sz;
        const float d = b * b - a * cir.c;
        if (d < 0.0f) continue;
        a = 1.0f / a;
        const float rd = dtMathSqrtf(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;
        // Already overlapping: keep clear all the more.
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }
    for (int i = 0; i < nsegments_; ++i) {
        const Segment& seg = segments_[i];
        float htmin = 0;
        if (seg.touch) {
            // Against the wall already: only moving away from it is free.
            if (seg.nx * vcand[0] + seg.nz * vcand[2] < 0.0f) continue;
            htmin = 0.0f;
        } else {
            float d = vcand[2] * seg.vx - vcand[0] * seg.vz;
            if (dtMathFabsf(d) < kParallel) continue;
            d = 1.0f / d;
            const float t = seg.vw * d;
            if (t < 0 || t > 1) continue;
            const float s = (vcand[2] * seg.wx - vcand[0] * seg.wz) * d;
            if (s < 0 || s > 1) continue;
            htmin = t;
        }
        // Walls ahead weigh less than people.
        htmin *= 2.0f;
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }
    if (nside) side /= static_cast<float>(nside);
    const float spen = weightSide_ * side;
    const float tpen = weightToi_ * (1.0f / (0.1f + tmin * invHorizTime_));
    return vpen + vcpen + spen + tpen;
}

#if VK_AVOID_FOUR
// Score's arithmetic on four candidates at once. Every lane runs the same single-precision
// operations as Score, which round the same in a vector register as in a scalar one; nothing
// stops early, so each lane ends with the soonest hit over every obstacle and the full penalty.
void AvoidanceSampler::ScoreFour(const float* vx, const float* vz, const float* vel,
                                 Scores& out) const {
    const __m128 cx = _mm_loadu_ps(vx);
    const __m128 cz = _mm_loadu_ps(vz);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 never = _mm_set1_ps(INFINITY);
    auto select = [](__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    };
    const __m128 vpen = _mm_loadu_ps(out.vpen);
    const __m128 vcpen = _mm_loadu_ps(out.vcpen);
    __m128 tmin = _mm_set1_ps(horizTime_);
    __m128 side = zero;
    const __m128 ax = _mm_sub_ps(_mm_mul_ps(cx, two), _mm_set1_ps(vel[0]));
    const __m128 az = _mm_sub_ps(_mm_mul_ps(cz, two), _mm_set1_ps(vel[2]));
    for (int i = 0; i < ncircles_; ++i) {
        const Circle& cir = circles_[i];
        const __m128 vabx = _mm_sub_ps(ax, _mm_set1_ps(cir.vel[0]));
        const __m128 vabz = _mm_sub_ps(az, _mm_set1_ps(cir.vel[2]));
        const __m128 toward =
            _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(cir.dp[0]), vabx),
                                             _mm_mul_ps(_mm_set1_ps(cir.dp[2]), vabz)),
                                  half),
                       half);
        const __m128 across = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(cir.np[0]), vabx),
                                                    _mm_mul_ps(_mm_set1_ps(cir.np[2]), vabz)),
                                         two);
        const __m128 v = _mm_min_ps(toward, across);
        // Clamped to [0, 1] as dtClamp does it, a negative zero kept.
        const __m128 clamped =
            select(_mm_cmplt_ps(v, zero), zero, select(_mm_cmpgt_ps(v, one), one, v));
        side = _mm_add_ps(side, clamped);

        __m128 a = _mm_add_ps(_mm_mul_ps(vabx, vabx), _mm_mul_ps(vabz, vabz));
        const __m128 moving = _mm_cmpge_ps(a, _mm_set1_ps(kNotMoving));
        const __m128 b = _mm_add_ps(_mm_mul_ps(vabx, _mm_set1_ps(cir.sx)),
                                    _mm_mul_ps(vabz, _mm_set1_ps(cir.sz)));
        const __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, _mm_set1_ps(cir.c)));
        const __m128 meets = _mm_and_ps(moving, _mm_cmpge_ps(d, zero));
        a = _mm_div_ps(one, a);
        const __m128 rd = _mm_sqrt_ps(d);  // the lanes where d < 0 come to nothing
        __m128 htmin = _mm_mul_ps(_mm_sub_ps(b, rd), a);
        const __m128 htmax = _mm_mul_ps(_mm_add_ps(b, rd), a);
        const __m128 inside = _mm_and_ps(_mm_cmplt_ps(htmin, zero), _mm_cmpgt_ps(htmax, zero));
        htmin = select(inside, _mm_mul_ps(_mm_sub_ps(zero, htmin), half), htmin);
        const __m128 ahead = _mm_and_ps(meets, _mm_cmpge_ps(htmin, zero));
        tmin = _mm_min_ps(select(ahead, htmin, never), tmin);
    }
    for (int i = 0; i < nsegments_; ++i) {
        const Segment& seg = segments_[i];
        __m128 htmin;
        if (seg.touch) {
            const __m128 dot = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(seg.nx), cx),
                                          _mm_mul_ps(_mm_set1_ps(seg.nz), cz));
            htmin = select(_mm_cmplt_ps(dot, zero), never, zero);
        } else {
            __m128 d = _mm_sub_ps(_mm_mul_ps(cz, _mm_set1_ps(seg.vx)),
                                  _mm_mul_ps(cx, _mm_set1_ps(seg.vz)));
            const __m128 absD = _mm_andnot_ps(_mm_set1_ps(-0.0f), d);
            const __m128 crosses = _mm_cmpge_ps(absD, _mm_set1_ps(kParallel));
            d = _mm_div_ps(one, d);
            const __m128 t = _mm_mul_ps(_mm_set1_ps(seg.vw), d);
            const __m128 s = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(cz, _mm_set1_ps(seg.wx)),
                                                   _mm_mul_ps(cx, _mm_set1_ps(seg.wz))),
                                        d);
            const __m128 within = _mm_and_ps(
                _mm_and_ps(crosses, _mm_and_ps(_mm_cmpge_ps(t, zero), _mm_cmple_ps(t, one))),
                _mm_and_ps(_mm_cmpge_ps(s, zero), _mm_cmple_ps(s, one)));
            htmin = select(within, _mm_mul_ps(t, two), never);
        }
        tmin = _mm_min_ps(htmin, tmin);
    }
    if (ncircles_) side = _mm_div_ps(side, _mm_set1_ps(static_cast<float>(ncircles_)));
    const __m128 spen = _mm_mul_ps(_mm_set1_ps(weightSide_), side);
    const __m128 tpen = _mm_mul_ps(
        _mm_set1_ps(weightToi_),
        _mm_div_ps(one,
                   _mm_add_ps(_mm_set1_ps(0.1f), _mm_mul_ps(tmin, _mm_set1_ps(invHorizTime_)))));
    _mm_storeu_ps(out.tmin, tmin);
    _mm_storeu_ps(out.penalty, _mm_add_ps(_mm_add_ps(_mm_add_ps(vpen, vcpen), spen), tpen));
}
#endif

// One refinement's best candidate, scored one by one as the library does.
void AvoidanceSampler::BestOneByOne(const float* pat, int npat, const float* res, float cr,
                                    float vmax, const float* vel, const float* dvel, float* bvel,
                                    int& ns) const {
    float minPenalty = FLT_MAX;
    for (int i = 0; i < npat; ++i) {
        float vcand[3];
        vcand[0] = res[0] + pat[i * 2 + 0] * cr;
        vcand[1] = 0;
        vcand[2] = res[2] + pat[i * 2 + 1] * cr;
        if (dtSqr(vcand[0]) + dtSqr(vcand[2]) > dtSqr(vmax + 0.001f)) continue;
        const float penalty = Score(vcand, vel, dvel, minPenalty);
        ns++;
        if (penalty < minPenalty) {
            minPenalty = penalty;
            dtVcopy(bvel, vcand);
        }
    }
}

#if VK_AVOID_FOUR
// The same choice, the candidates that can still win scored four at a time.
void AvoidanceSampler::BestSideBySide(const float* pat, int npat, const float* res, float cr,
                                      float vmax, const float* vel, const float* dvel, float* bvel,
                                      int& ns) const {
    float minPenalty = FLT_MAX;
    // Candidates are taken in the library's order, each exactly when the library's scoring
    // would come out below the best so far. Its first early out (the best can no longer be
    // beaten) is cheap and decided one by one; the ones left are scored in full, four at a
    // time, and its other early out (some obstacle is hit too soon) fires just when the
    // soonest hit over all obstacles is that soon.
    float cx[kMaxPattern + 3];
    float cz[kMaxPattern + 3];
    float vpen[kMaxPattern + 3];
    float vcpen[kMaxPattern + 3];
    bool usable[kMaxPattern];
    for (int i = 0; i < npat; ++i) {
        cx[i] = res[0] + pat[i * 2 + 0] * cr;
        cz[i] = res[2] + pat[i * 2 + 1] * cr;
        usable[i] = !(dtSqr(cx[i]) + dtSqr(cz[i]) > dtSqr(vmax + 0.001f));
    }
    for (int i = npat; i < npat + 3; ++i) cx[i] = cz[i] = 0;
    // What straying from the wanted and the current velocity costs, four at a time.
    for (int i = 0; i < npat; i += 4) {
        const __m128 x = _mm_loadu_ps(cx + i);
        const __m128 z = _mm_loadu_ps(cz + i);
        auto dist = [&](const float* v) {
            const __m128 dx = _mm_sub_ps(_mm_set1_ps(v[0]), x);
            const __m128 dz = _mm_sub_ps(_mm_set1_ps(v[2]), z);
            return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)));
        };
        const __m128 inv = _mm_set1_ps(invVmax_);
        _mm_storeu_ps(vpen + i,
                      _mm_mul_ps(_mm_set1_ps(weightDesVel_), _mm_mul_ps(dist(dvel), inv)));
        _mm_storeu_ps(vcpen + i,
                      _mm_mul_ps(_mm_set1_ps(weightCurVel_), _mm_mul_ps(dist(vel), inv)));
    }
    auto threshold = [&](int i, float best) {
        const float minPen = best - vpen[i] - vcpen[i];
        return (weightToi_ / minPen - 0.1f) * horizTime_;
    };
    int next = 0;
    while (next < npat) {
        // The next few still worth scoring against the best so far.
        int batch[4];
        int nbatch = 0;
        int end = next;
        for (; end < npat && nbatch < 4; ++end) {
            if (usable[end] && !(threshold(end, minPenalty) - horizTime_ > -FLT_EPSILON))
                batch[nbatch++] = end;
        }
        Scores sc;
        float bx[4] = {0, 0, 0, 0};
        float bz[4] = {0, 0, 0, 0};
        if (nbatch) {
            for (int l = 0; l < 4; ++l) {
                const int at = batch[l < nbatch ? l : 0];  // spare lanes repeat the first
                bx[l] = cx[at];
                bz[l] = cz[at];
                sc.vpen[l] = vpen[at];
                sc.vcpen[l] = vcpen[at];
            }
            ScoreFour(bx, bz, vel, sc);
        }
        int lane = 0;
        for (int i = next; i < end; ++i) {
            if (!usable[i]) continue;
            ns++;
            const bool scored = lane < nbatch && batch[lane] == i;
            if (scored) ++lane;
            const float tThreshold = threshold(i, minPenalty);
            if (tThreshold - horizTime_ > -FLT_EPSILON) continue;
            float tmin = 0;
            float penalty = 0;
            if (scored) {
                tmin = sc.tmin[lane - 1];
                penalty = sc.penalty[lane - 1];
            } else {
                // Passed over a moment ago, worth scoring now the best has moved.
                Scores one;
                const float ox[4] = {cx[i], 0, 0, 0};
                const float oz[4] = {cz[i], 0, 0, 0};
                for (int l = 0; l < 4; ++l) {
                    one.vpen[l] = vpen[i];
                    one.vcpen[l] = vcpen[i];
                }
                ScoreFour(ox, oz, vel, one);
                tmin = one.tmin[0];
                penalty = one.penalty[0];
            }
            if (tmin < tThreshold) continue;
            if (penalty < minPenalty) {
                minPenalty = penalty;
                dtVset(bvel, cx[i], 0, cz[i]);
            }
        }
        next = end;
    }
}
#endif

int AvoidanceSampler::Sample(const float* pos, float rad, float vmax, const float* vel,
                             const float* dvel, float* nvel,
                             const dtObstacleAvoidanceParams& params) {
    Prepare(pos, rad, dvel);
    weightDesVel_ = params.weightDesVel;
    weightCurVel_ = params.weightCurVel;
    weightSide_ = params.weightSide;
    weightToi_ = params.weightToi;
    horizTime_ = params.horizTime;
    invHorizTime_ = 1.0f / params.horizTime;
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
    dtVset(nvel, 0, 0, 0);

    // Rings of directions around the wanted one, every other ring turned half a step. With an
    // even number of directions the library leaves one of a ring's slots unwritten and samples
    // whatever it holds; here that slot is still zero, a standstill. The crowd uses 7.
    float pat[kMaxPattern * 2] = {};
    int npat = 0;
    const int nd = dtClamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    const int nr = dtClamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    const int depth = static_cast<int>(params.adaptiveDepth);
    const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
    const float ca = cosf(da);
    const float sa = sinf(da);
    float ddir[6];
    dtVcopy(ddir, dvel);
    Normalize2D(ddir);
    Rotate2D(ddir + 3, ddir, da * 0.5f);
    pat[npat * 2 + 0] = 0;
    pat[npat * 2 + 1] = 0;
    npat++;
    for (int j = 0; j < nr; ++j) {
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        pat[npat * 2 + 0] = ddir[(j % 2) * 3] * r;
        pat[npat * 2 + 1] = ddir[(j % 2) * 3 + 2] * r;
        float* last1 = pat + npat * 2;
        float* last2 = last1;
        npat++;
        for (int i = 1; i < nd - 1; i += 2) {
            // One step clockwise and one anticlockwise.
            pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;
            pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            last1 = pat + npat * 2;
            last2 = last1 + 2;
            npat += 2;
        }
        if ((nd & 1) == 0) {
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            npat++;
        }
    }

    // The best of each ring is the centre of the next, half the size.
    float cr = vmax * (1.0f - params.velBias);
    float res[3];
    dtVset(res, dvel[0] * params.velBias, 0, dvel[2] * params.velBias);
    int ns = 0;
    for (int k = 0; k < depth; ++k) {
        float bvel[3];
        dtVset(bvel, 0, 0, 0);
#if VK_AVOID_FOUR
        // A handful of obstacles is scored one candidate at a time, where the early outs save
        // most.
        if (ncircles_ + nsegments_ >= kSideBySide)
            BestSideBySide(pat, npat, res, cr, vmax, vel, dvel, bvel, ns);
        else
#endif
            BestOneByOne(pat, npat, res, cr, vmax, vel, dvel, bvel, ns);
        dtVcopy(res, bvel);
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
    return ns;
}

}  // namespace vk
