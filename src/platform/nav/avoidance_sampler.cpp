// Each score below is DetourCrowd's, operation for operation and in the same order (floats do
// not reassociate), so the candidate chosen at every refinement is the library's. What the
// library works out again for every candidate but depends only on the agent (where an
// obstacle lies from it, a wall's direction) is worked out once in Prepare, and what depends
// only on the weights (the pattern's turns, where its first early out falls) once per weights.
#include "platform/nav/avoidance_sampler.h"

#include <DetourCommon.h>
#include <DetourMath.h>
#include <DetourObstacleAvoidance.h>

#include <bit>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__) && !defined(VK_AVOID_NO_SSE)
#include <emmintrin.h>
#define VK_AVOID_SSE 1
#else
#define VK_AVOID_SSE 0
#endif

namespace vk {
namespace {

constexpr float kNotMoving = 0.0001f;
constexpr float kParallel = 1e-6f;
constexpr float kTouching = 0.01f;
constexpr float kPi = 3.14159265f;
constexpr float kNever = INFINITY;
// Hits is taken into its one caller: a call there makes the caller keep its own vector values
// on the stack around it.
#if defined(__GNUC__)
#define VK_AVOID_INLINE __attribute__((always_inline)) inline
#else
#define VK_AVOID_INLINE inline
#endif
#if VK_AVOID_SSE
// How many lanes a four-lane mask holds (without relying on a popcount instruction).
constexpr int kLaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#endif

void Normalize2D(float* v) {
    float d = dtMathSqrtf(v[0] * v[0] + v[2] * v[2]);
    if (d == 0) return;
    d = 1.0f / d;
    v[0] *= d;
    v[2] *= d;
}

// The library's first early out: the candidate already strays so far that no hit time could
// bring it under the best.
bool GivesUp(float minPen, float weightToi, float horizTime) {
    const float tThreshold = (weightToi / minPen - 0.1f) * horizTime;
    return tThreshold - horizTime > -FLT_EPSILON;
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
    Obstacles& o = obs_;
    // The spare slots of the last group of four.
    for (int i = ncircles_; i < kSlots && i % 4; ++i) {
        o.cvx[i] = o.cvz[i] = o.dpx[i] = o.dpz[i] = o.npx[i] = o.npz[i] = 0;
        o.sx[i] = o.sz[i] = 0;
        o.c[i] = kNever;  // so far apart that a spare slot never meets the agent
    }
    for (int i = 0; i < ncircles_; ++i) {
        const Circle& cir = circles_[i];
        const float orig[3] = {0, 0, 0};
        float dp[3], dv[3];
        dtVsub(dp, cir.p, pos);
        dtVnormalize(dp);
        dtVsub(dv, cir.dvel, dvel);
        // Pass on the side the two are already drifting apart on.
        if (dtTriArea2D(orig, dp, dv) < 0.01f) {
            o.npx[i] = -dp[2];
            o.npz[i] = dp[0];
        } else {
            o.npx[i] = dp[2];
            o.npz[i] = -dp[0];
        }
        o.dpx[i] = dp[0];
        o.dpz[i] = dp[2];
        o.cvx[i] = cir.vel[0];
        o.cvz[i] = cir.vel[2];
        o.sx[i] = cir.p[0] - pos[0];
        o.sz[i] = cir.p[2] - pos[2];
        const float r = rad + cir.rad;
        o.c[i] = (o.sx[i] * o.sx[i] + o.sz[i] * o.sz[i]) - r * r;
    }
    // A spare wall slot has no direction, so every candidate runs parallel to it.
    for (int i = nsegments_; i < kSlots && i % 4; ++i) {
        o.nx[i] = o.nz[i] = o.vx[i] = o.vz[i] = o.wx[i] = o.wz[i] = o.vw[i] = 0;
        o.touch[i] = 0;
    }
    for (int i = 0; i < nsegments_; ++i) {
        const Segment& seg = segments_[i];
        float t;
        o.touch[i] = dtDistancePtSegSqr2D(pos, seg.p, seg.q, t) < dtSqr(kTouching) ? ~0u : 0u;
        o.vx[i] = seg.q[0] - seg.p[0];
        o.vz[i] = seg.q[2] - seg.p[2];
        o.wx[i] = pos[0] - seg.p[0];
        o.wz[i] = pos[2] - seg.p[2];
        o.vw[i] = o.vz[i] * o.wx[i] - o.vx[i] * o.wz[i];
        o.nx[i] = -o.vz[i];
        o.nz[i] = o.vx[i];
    }
}

void AvoidanceSampler::TakeParams(const dtObstacleAvoidanceParams& params, float vmax) {
    weightDesVel_ = params.weightDesVel;
    weightCurVel_ = params.weightCurVel;
    weightSide_ = params.weightSide;
    weightToi_ = params.weightToi;
    horizTime_ = params.horizTime;
    invHorizTime_ = 1.0f / params.horizTime;
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;

    const int nd = dtClamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    if (nd != keptDivs_) {
        keptDivs_ = nd;
        const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
        stepCos_ = cosf(da);
        stepSin_ = sinf(da);
        halfCos_ = cosf(da * 0.5f);
        halfSin_ = sinf(da * 0.5f);
    }

    // For a positive left-over share m every step of the library's test (weightToi / m, less a
    // tenth, times the horizon, less the horizon) rounds monotonically, so it gives up on just
    // the shares up to some largest one: found by halving over the float bit patterns. A share
    // of +0 divides to infinity and gives up too. A share below zero means the candidate's
    // straying alone reaches the best, and the hit and side costs (never below zero) cannot
    // take it under. So with such weights no candidate at or below that share can win.
    shortcut_ = std::isfinite(weightToi_) && weightToi_ > 0 && std::isfinite(horizTime_) &&
                horizTime_ > 0 && std::isfinite(weightSide_) && weightSide_ >= 0;
    if (!shortcut_) return;
    if (std::bit_cast<std::uint32_t>(weightToi_) == std::bit_cast<std::uint32_t>(keptToi_) &&
        std::bit_cast<std::uint32_t>(horizTime_) == std::bit_cast<std::uint32_t>(keptHoriz_))
        return;
    keptToi_ = weightToi_;
    keptHoriz_ = horizTime_;
    std::uint32_t lo = 1;            // the smallest positive float
    std::uint32_t hi = 0x7f800000u;  // infinity
    if (!GivesUp(std::bit_cast<float>(lo), weightToi_, horizTime_)) {
        givesUpBelow_ = 0.0f;
        return;
    }
    if (GivesUp(std::bit_cast<float>(hi), weightToi_, horizTime_)) {
        givesUpBelow_ = kNever;
        return;
    }
    while (hi - lo > 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (GivesUp(std::bit_cast<float>(mid), weightToi_, horizTime_))
            lo = mid;
        else
            hi = mid;
    }
    givesUpBelow_ = std::bit_cast<float>(lo);
}

bool AvoidanceSampler::MayWin(float minPen) const {
    if (shortcut_) return !(minPen <= givesUpBelow_);  // a NaN share is scored, as there
    return !GivesUp(minPen, weightToi_, horizTime_);
}

#if VK_AVOID_SSE
// The library's arithmetic on four obstacles at once. Every lane runs the same single-precision
// operations as the library does for one obstacle, which round the same in a vector register
// as in a scalar one. The soonest hit is a minimum, so the order it is taken in does not
// matter; the side costs are added in the library's order. The library checks for a hit too
// soon after each obstacle, here after each four: the soonest hit only comes sooner, so the
// candidate is given up either way.
VK_AVOID_INLINE bool AvoidanceSampler::Hits(float vx, float vz, const float* vel, float tThreshold,
                                            float& tminOut, float& sideOut) const {
    const Obstacles& o = obs_;
    const __m128 soon = _mm_set1_ps(tThreshold);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 never = _mm_set1_ps(kNever);
    const __m128 sign = _mm_set1_ps(-0.0f);
    auto select = [](__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    };
    __m128 tmin = _mm_set1_ps(horizTime_);
    float side = 0;
    // The velocity relative to each neighbour, reciprocally: half the dodging is theirs.
    const __m128 ax = _mm_set1_ps(vx * 2 - vel[0]);
    const __m128 az = _mm_set1_ps(vz * 2 - vel[2]);
    for (int g = 0; g < ncircles_; g += 4) {
        const __m128 vabx = _mm_sub_ps(ax, _mm_load_ps(o.cvx + g));
        const __m128 vabz = _mm_sub_ps(az, _mm_load_ps(o.cvz + g));
        const __m128 toward =
            _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(o.dpx + g), vabx),
                                             _mm_mul_ps(_mm_load_ps(o.dpz + g), vabz)),
                                  half),
                       half);
        const __m128 across = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(o.npx + g), vabx),
                                                    _mm_mul_ps(_mm_load_ps(o.npz + g), vabz)),
                                         two);
        const __m128 v = _mm_min_ps(toward, across);
        // Clamped to [0, 1] as dtClamp does it, a negative zero kept.
        alignas(16) float clamped[4];
        _mm_store_ps(clamped,
                     select(_mm_cmplt_ps(v, zero), zero, select(_mm_cmpgt_ps(v, one), one, v)));
        const int n = ncircles_ - g < 4 ? ncircles_ - g : 4;
        for (int l = 0; l < n; ++l) side += clamped[l];

        // When the two circles would meet and part again.
        __m128 a = _mm_add_ps(_mm_mul_ps(vabx, vabx), _mm_mul_ps(vabz, vabz));
        const __m128 moving = _mm_cmpge_ps(a, _mm_set1_ps(kNotMoving));
        const __m128 b = _mm_add_ps(_mm_mul_ps(vabx, _mm_load_ps(o.sx + g)),
                                    _mm_mul_ps(vabz, _mm_load_ps(o.sz + g)));
        const __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, _mm_load_ps(o.c + g)));
        const __m128 meets = _mm_and_ps(moving, _mm_cmpge_ps(d, zero));
        a = _mm_div_ps(one, a);
        const __m128 rd = _mm_sqrt_ps(d);  // the lanes where d < 0 come to nothing
        __m128 htmin = _mm_mul_ps(_mm_sub_ps(b, rd), a);
        const __m128 htmax = _mm_mul_ps(_mm_add_ps(b, rd), a);
        // Already overlapping: keep clear all the more.
        const __m128 inside = _mm_and_ps(_mm_cmplt_ps(htmin, zero), _mm_cmpgt_ps(htmax, zero));
        htmin = select(inside, _mm_mul_ps(_mm_xor_ps(htmin, sign), half), htmin);
        const __m128 ahead = _mm_and_ps(meets, _mm_cmpge_ps(htmin, zero));
        tmin = _mm_min_ps(select(ahead, htmin, never), tmin);
        if (_mm_movemask_ps(_mm_cmplt_ps(tmin, soon))) return false;
    }
    const __m128 cx = _mm_set1_ps(vx);
    const __m128 cz = _mm_set1_ps(vz);
    for (int g = 0; g < nsegments_; g += 4) {
        // Against the wall already: only moving away from it is free.
        const __m128 touch =
            _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(o.touch + g)));
        const __m128 dot = _mm_add_ps(_mm_mul_ps(_mm_load_ps(o.nx + g), cx),
                                      _mm_mul_ps(_mm_load_ps(o.nz + g), cz));
        const __m128 touchHit = select(_mm_cmplt_ps(dot, zero), never, zero);
        // Otherwise where the candidate's ray crosses the wall, if it does.
        const __m128 sx = _mm_load_ps(o.vx + g);
        const __m128 sz = _mm_load_ps(o.vz + g);
        __m128 d = _mm_sub_ps(_mm_mul_ps(cz, sx), _mm_mul_ps(cx, sz));
        const __m128 crosses = _mm_cmpge_ps(_mm_andnot_ps(sign, d), _mm_set1_ps(kParallel));
        d = _mm_div_ps(one, d);
        const __m128 t = _mm_mul_ps(_mm_load_ps(o.vw + g), d);
        const __m128 s = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(cz, _mm_load_ps(o.wx + g)),
                                               _mm_mul_ps(cx, _mm_load_ps(o.wz + g))),
                                    d);
        const __m128 within =
            _mm_and_ps(_mm_and_ps(crosses, _mm_and_ps(_mm_cmpge_ps(t, zero), _mm_cmple_ps(t, one))),
                       _mm_and_ps(_mm_cmpge_ps(s, zero), _mm_cmple_ps(s, one)));
        const __m128 rayHit = select(within, t, never);
        // Walls ahead weigh less than people.
        tmin = _mm_min_ps(_mm_mul_ps(select(touch, touchHit, rayHit), two), tmin);
        if (_mm_movemask_ps(_mm_cmplt_ps(tmin, soon))) return false;
    }
    tmin = _mm_min_ps(tmin, _mm_shuffle_ps(tmin, tmin, _MM_SHUFFLE(2, 3, 0, 1)));
    tmin = _mm_min_ps(tmin, _mm_shuffle_ps(tmin, tmin, _MM_SHUFFLE(1, 0, 3, 2)));
    tminOut = _mm_cvtss_f32(tmin);
    if (ncircles_) side /= static_cast<float>(ncircles_);
    sideOut = side;
    return true;
}
#else
// The library's arithmetic, one obstacle at a time.
VK_AVOID_INLINE bool AvoidanceSampler::Hits(float vx, float vz, const float* vel, float tThreshold,
                                            float& tminOut, float& sideOut) const {
    const Obstacles& o = obs_;
    float tmin = horizTime_;
    float side = 0;
    // The velocity relative to each neighbour, reciprocally: half the dodging is theirs.
    const float ax = vx * 2 - vel[0];
    const float az = vz * 2 - vel[2];
    for (int i = 0; i < ncircles_; ++i) {
        const float vabx = ax - o.cvx[i];
        const float vabz = az - o.cvz[i];
        side += dtClamp(dtMin((o.dpx[i] * vabx + o.dpz[i] * vabz) * 0.5f + 0.5f,
                              (o.npx[i] * vabx + o.npz[i] * vabz) * 2),
                        0.0f, 1.0f);
        // When the two circles would meet and part again.
        float a = vabx * vabx + vabz * vabz;
        if (a < kNotMoving) continue;
        const float b = vabx * o.sx[i] + vabz * o.sz[i];
        const float d = b * b - a * o.c[i];
        if (d < 0.0f) continue;
        a = 1.0f / a;
        const float rd = dtMathSqrtf(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;
        // Already overlapping: keep clear all the more.
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return false;
        }
    }
    for (int i = 0; i < nsegments_; ++i) {
        float htmin = 0;
        if (o.touch[i]) {
            // Against the wall already: only moving away from it is free.
            if (o.nx[i] * vx + o.nz[i] * vz < 0.0f) continue;
            htmin = 0.0f;
        } else {
            float d = vz * o.vx[i] - vx * o.vz[i];
            if (dtMathFabsf(d) < kParallel) continue;
            d = 1.0f / d;
            const float t = o.vw[i] * d;
            if (t < 0 || t > 1) continue;
            const float s = (vz * o.wx[i] - vx * o.wz[i]) * d;
            if (s < 0 || s > 1) continue;
            htmin = t;
        }
        // Walls ahead weigh less than people.
        htmin *= 2.0f;
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return false;
        }
    }
    tminOut = tmin;
    if (ncircles_) side /= static_cast<float>(ncircles_);
    sideOut = side;
    return true;
}
#endif

// One refinement's best candidate, taken as the library takes it.
void AvoidanceSampler::Best(int npat, const float* res, float cr, float vmax, const float* vel,
                            const float* dvel, float* bvel, int& ns, Kept& kept) const {
    const float reach = dtSqr(vmax + 0.001f);
    float minPenalty = FLT_MAX;
    Kept best;
    // Candidate i of the refinement, its velocity and what straying costs it.
    auto consider = [&](float x, float z, float vpen, float vcpen) {
        const float minPen = minPenalty - vpen - vcpen;
        if (!MayWin(minPen)) return;
        // Some obstacle hit too soon.
        const float tThreshold = (weightToi_ / minPen - 0.1f) * horizTime_;
        float tmin, side;
        const std::uint32_t bx = std::bit_cast<std::uint32_t>(x);
        const std::uint32_t bz = std::bit_cast<std::uint32_t>(z);
        if (kept.valid && bx == kept.x && bz == kept.z) {
            // Hits gives a candidate up just when its soonest hit over all is that soon.
            if (kept.tmin < tThreshold) return;
            tmin = kept.tmin;
            side = kept.side;
        } else if (!Hits(x, z, vel, tThreshold, tmin, side)) {
            return;
        }
        const float spen = weightSide_ * side;
        const float tpen = weightToi_ * (1.0f / (0.1f + tmin * invHorizTime_));
        const float penalty = vpen + vcpen + spen + tpen;
        if (!(penalty < minPenalty)) return;
        minPenalty = penalty;
        dtVset(bvel, x, 0, z);
        best = {true, bx, bz, tmin, side};
    };
#if VK_AVOID_SSE
    const __m128 inv = _mm_set1_ps(invVmax_);
    const int lastLanes = (1 << (npat % 4)) - 1;  // of a last group short of four
    for (int g = 0; g < npat; g += 4) {
        const __m128 x =
            _mm_add_ps(_mm_set1_ps(res[0]), _mm_mul_ps(_mm_load_ps(px_ + g), _mm_set1_ps(cr)));
        const __m128 z =
            _mm_add_ps(_mm_set1_ps(res[2]), _mm_mul_ps(_mm_load_ps(pz_ + g), _mm_set1_ps(cr)));
        const __m128 far =
            _mm_cmpgt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(z, z)), _mm_set1_ps(reach));
        const int live = ~_mm_movemask_ps(far) & (g + 4 <= npat ? 0xf : lastLanes);
        if (!live) continue;
        ns += kLaneCount[live];
        // What straying from the wanted and the current velocity costs.
        auto dist = [&](const float* v) {
            const __m128 dx = _mm_sub_ps(_mm_set1_ps(v[0]), x);
            const __m128 dz = _mm_sub_ps(_mm_set1_ps(v[2]), z);
            return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)));
        };
        const __m128 vpen = _mm_mul_ps(_mm_set1_ps(weightDesVel_), _mm_mul_ps(dist(dvel), inv));
        const __m128 vcpen = _mm_mul_ps(_mm_set1_ps(weightCurVel_), _mm_mul_ps(dist(vel), inv));
        int pick = live;
        // The best only comes down, and the share left with it, so a candidate given up
        // against the best as it stands would be given up when its turn came.
        if (shortcut_) {
            const __m128 minPen = _mm_sub_ps(_mm_sub_ps(_mm_set1_ps(minPenalty), vpen), vcpen);
            pick &= _mm_movemask_ps(_mm_cmpnle_ps(minPen, _mm_set1_ps(givesUpBelow_)));
        }
        if (!pick) continue;
        alignas(16) float lx[4], lz[4], lvpen[4], lvcpen[4];
        _mm_store_ps(lx, x);
        _mm_store_ps(lz, z);
        _mm_store_ps(lvpen, vpen);
        _mm_store_ps(lvcpen, vcpen);
        for (; pick; pick &= pick - 1) {
            const int l = std::countr_zero(static_cast<unsigned>(pick));
            consider(lx[l], lz[l], lvpen[l], lvcpen[l]);
        }
    }
#else
    for (int i = 0; i < npat; ++i) {
        const float x = res[0] + px_[i] * cr;
        const float z = res[2] + pz_[i] * cr;
        if (dtSqr(x) + dtSqr(z) > reach) continue;
        ns++;
        const float vcand[3] = {x, 0, z};
        consider(x, z, weightDesVel_ * (dtVdist2D(vcand, dvel) * invVmax_),
                 weightCurVel_ * (dtVdist2D(vcand, vel) * invVmax_));
    }
#endif
    kept = best;
}

int AvoidanceSampler::Sample(const float* pos, float rad, float vmax, const float* vel,
                             const float* dvel, float* nvel,
                             const dtObstacleAvoidanceParams& params) {
    static_assert(kMaxPattern == DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1);
    Prepare(pos, rad, dvel);
    TakeParams(params, vmax);
    dtVset(nvel, 0, 0, 0);

    // Rings of directions around the wanted one, every other ring turned half a step. With an
    // even number of directions the library leaves one of a ring's slots unwritten and samples
    // whatever it holds; here that slot is zero, a standstill. The crowd uses 7.
    float* px = px_;
    float* pz = pz_;
    int npat = 0;
    const int nd = keptDivs_;
    const int nr = dtClamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    const int depth = static_cast<int>(params.adaptiveDepth);
    const float ca = stepCos_;
    const float sa = stepSin_;
    float ddir[6];
    dtVcopy(ddir, dvel);
    Normalize2D(ddir);
    ddir[3] = ddir[0] * halfCos_ - ddir[2] * halfSin_;
    ddir[5] = ddir[0] * halfSin_ + ddir[2] * halfCos_;
    ddir[4] = ddir[1];
    px[npat] = 0;
    pz[npat] = 0;
    npat++;
    for (int j = 0; j < nr; ++j) {
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        px[npat] = ddir[(j % 2) * 3] * r;
        pz[npat] = ddir[(j % 2) * 3 + 2] * r;
        int last1 = npat;
        int last2 = npat;
        npat++;
        for (int i = 1; i < nd - 1; i += 2) {
            // One step clockwise and one anticlockwise.
            px[npat] = px[last1] * ca + pz[last1] * sa;
            pz[npat] = -px[last1] * sa + pz[last1] * ca;
            px[npat + 1] = px[last2] * ca - pz[last2] * sa;
            pz[npat + 1] = px[last2] * sa + pz[last2] * ca;
            last1 = npat;
            last2 = npat + 1;
            npat += 2;
        }
        if ((nd & 1) == 0) {
            px[npat] = pz[npat] = 0;
            px[npat + 1] = px[last2] * ca - pz[last2] * sa;
            pz[npat + 1] = px[last2] * sa + pz[last2] * ca;
            npat++;
        }
    }

    // The best of each ring is the centre of the next, half the size.
    float cr = vmax * (1.0f - params.velBias);
    float res[3];
    dtVset(res, dvel[0] * params.velBias, 0, dvel[2] * params.velBias);
    int ns = 0;
    Kept kept;
    for (int k = 0; k < depth; ++k) {
        float bvel[3];
        dtVset(bvel, 0, 0, 0);
        Best(npat, res, cr, vmax, vel, dvel, bvel, ns, kept);
        dtVcopy(res, bvel);
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
    return ns;
}

}  // namespace vk
