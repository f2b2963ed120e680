/*
 * Moves a capsule through a list of solids by repeated small hops and push-outs. MoveCapsule turns
 * away non-finite input, then a Mover built for that one call clamps the settings and Run cuts the
 * displacement into pieces. Each piece goes sideways first, may be retried as a step up, and then
 * goes vertically. Slide makes the hops and Resolve follows each one, restoring the skin gap and
 * adding to the collision flags. Positions travel as offsets from the starting capsule, so the
 * last offset is the answer.
 */
#include "platform/physics/character_motion.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/capsule_contact.h"
#include "platform/physics/ray_tests.h"

namespace vk {
namespace {

using Solid = PhysicsWorld::Solid;

// Leaving one solid can push the capsule into another, so Resolve repeats; in a gap too narrow for
// the skin it gives up after this many passes.
constexpr int kResolvePasses = 8;
constexpr int kMostSteps = 4096;
// Slack that keeps a capsule resting at exactly the skin distance from being pushed again over
// rounding.
constexpr float kTolerance = 1e-5f;
// Normals within this of horizontal are sides; above it below, under it above.
constexpr float kSideY = 0.1f;

// Half the radius: 0.5 gives hops of 0.25. The 0.01 floor keeps the result above zero, since Run
// and Slide divide by it.
float StepLength(float radius) {
    return std::max(std::abs(radius), 0.01f) * 0.5f;
}

class Mover {
  public:
    Mover(const CapsuleShape& capsule, const std::vector<Solid>& solids, const MotionSettings& s)
        : capsule_(capsule), solids_(solids) {
        const float r = std::abs(capsule.radius);
        // A skin that is not finite becomes 0 and is then raised to 1e-4. The upper bound is
        // itself at least 1e-4, because clamp needs its bounds in order even for a zero radius.
        skin_ =
            std::clamp(std::isfinite(s.skinWidth) ? s.skinWidth : 0.0f, 1e-4f, std::max(r, 1e-4f));
        stepOffset_ = std::max(std::isfinite(s.stepOffset) ? s.stepOffset : 0.0f, 0.0f);
        const float limit =
            std::clamp(std::isfinite(s.slopeLimit) ? s.slopeLimit : 45.0f, 0.0f, 90.0f);
        // Resolve compares this with a normal's y. The small reduction leaves a slope of exactly
        // the limit walkable: 45 degrees gives about 0.7070 against a normal of 0.7071.
        cosSlope_ = std::cos(glm::radians(limit)) - 1e-4f;
        wasGrounded_ = s.wasGrounded;
        step_ = StepLength(r);
    }

    MotionResult Run(Vec3 motion) {
        MotionResult result;
        const float len = glm::length(motion);
        const float longest = step_ * kMostSteps;
        // Shortens the motion but keeps its direction, which bounds the work of one call.
        if (len > longest) {
            motion *= longest / len;
            result.cutShort = true;
        }
        CollisionFlags flags = CollisionFlags::None;
        // Clears overlaps present before any motion. It also sets the flags for a zero
        // displacement, so a character standing still can report ground.
        Vec3 o = Resolve(Vec3(0.0f), flags, nullptr, wasGrounded_);
        // Taking the smaller length keeps the count within int even if the length overflowed to
        // infinity. A length of 1 with hops of 0.25 makes 4 pieces.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::min(len, longest) / step_)));
        const Vec3 piece = motion / static_cast<float>(pieces);
        const Vec3 across(piece.x, 0.0f, piece.z);
        const float acrossLen = glm::length(across);
        for (int i = 0; i < pieces; ++i) {
            // Flags only accumulate, so ground touched in an earlier piece gives footing for all
            // later ones.
            const bool canStep = wasGrounded_ || HasFlag(flags, CollisionFlags::Below);
            if (acrossLen > 1e-9f) {
                std::vector<Blocker> blockers;
                CollisionFlags moveFlags = CollisionFlags::None;
                Vec3 moved = Slide(o, across, moveFlags, &blockers, canStep);
                const Vec3 dir = across / acrossLen;
                const float progress = glm::dot(moved - o, dir);
                // A step is tried only when the plain slide lost ground along the wanted
                // direction. If it succeeds, its flags replace the slide's, so the riser is not
                // reported as a side hit.
                if (canStep && stepOffset_ > 0.0f && !blockers.empty() &&
                    progress < acrossLen - kTolerance) {
                    CollisionFlags stepFlags = CollisionFlags::None;
                    if (auto stepped = TryStep(o, across, blockers, progress, stepFlags)) {
                        moved = *stepped;
                        moveFlags = stepFlags;
                    }
                }
                o = moved;
                flags |= moveFlags;
            }
            if (piece.y != 0.0f) o = Slide(o, Vec3(0.0f, piece.y, 0.0f), flags, nullptr, canStep);
        }
        // A broken offset is dropped whole: the caller gets no movement and no flags.
        if (!IsFinite(o)) return MotionResult{};
        result.offset = o;
        result.flags = flags;
        return result;
    }

  private:
    struct Blocker {
        Vec3 point;
        Vec3 normal;
    };

    CapsuleShape At(const Vec3& o) const {
        return {capsule_.a + o, capsule_.b + o, capsule_.radius};
    }
    // Where the floor is when the character stands on it: the skin below the capsule.
    float Ground(const Vec3& o) const { return capsule_.a.y + o.y - capsule_.radius - skin_; }

    // Pushes the capsule out of every solid that reaches into its skin.
    Vec3 Resolve(Vec3 o, CollisionFlags& flags, std::vector<Blocker>* blockers,
                 bool canStep) const {
        // Solids are handled in list order, and each push takes effect before the next solid is
        // tested. A pass without a push means the position has settled.
        for (int pass = 0; pass < kResolvePasses; ++pass) {
            bool pushed = false;
            // The capsule and its reach change only when it is pushed.
            CapsuleShape cap = At(o);
            Aabb reach = BoundsOf(cap).Expanded(skin_);
            for (const Solid& solid : solids_) {
                if (!solid.bounds.Overlaps(reach)) continue;
                const CapsuleContact c = ContactOf(cap, solid.shape);
                // Written as a negation so that a NaN separation is skipped too.
                if (!(c.separation < skin_ - kTolerance)) continue;
                // What is missing from the gap: a skin of 0.08 and a separation of 0.03 give a
                // push of 0.05.
                const float depth = skin_ - c.separation;
                const Vec3& n = c.normal;
                Vec3 push = n * depth;
                if (n.y > kSideY) {
                    flags |= CollisionFlags::Below;
                } else if (n.y < -kSideY) {
                    flags |= CollisionFlags::Above;
                } else {
                    flags |= CollisionFlags::Sides;
                }
                const bool steep = n.y > 0.0f && n.y < cosSlope_;
                // A low box edge underfoot is a step to ride over; any other steep face is a wall,
                // pushed back across only, so it cannot be walked up.
                const bool stepEdge = canStep && c.onEdge && c.point.y <= Ground(o) + stepOffset_;
                // Dividing by the horizontal length twice, once to normalise and once to lengthen,
                // still clears the full depth along the normal. For normal (0.8, 0.6, 0) and depth
                // 0.04 the push is 0.05 in x, and 0.05 * 0.8 = 0.04. The 0.2 guard stops nearly
                // flat normals from causing huge sideways pushes.
                if (steep && !stepEdge) {
                    const Vec3 across(n.x, 0.0f, n.z);
                    const float len = glm::length(across);
                    if (len > 0.2f) push = across / len * (depth / len);
                } else if (!steep && n.y > 0.2f) {
                    // Ground holds the character up and never pushes it sideways, so standing on
                    // a ramp under gravity does not creep downhill.
                    push = Vec3(0.0f, depth / n.y, 0.0f);
                }
                // Only faces that act as walls are offered to TryStep; edges, walkable ground and
                // overhangs are left out.
                if (blockers && !c.onEdge && n.y < cosSlope_ && n.y >= -kSideY)
                    blockers->push_back({c.point, n});
                o += push;
                pushed = true;
                cap = At(o);
                reach = BoundsOf(cap).Expanded(skin_);
            }
            if (!pushed) break;
        }
        return o;
    }

    // The sliding comes from Resolve, which takes back the blocked part of each hop and leaves the
    // rest. Even a zero delta gets one Resolve.
    Vec3 Slide(Vec3 o, const Vec3& delta, CollisionFlags& flags, std::vector<Blocker>* blockers,
               bool canStep) const {
        const int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(delta) / step_)));
        const Vec3 piece = delta / static_cast<float>(pieces);
        for (int i = 0; i < pieces; ++i) o = Resolve(o + piece, flags, blockers, canStep);
        return o;
    }

    // Blocked by a face low enough to stand on: lift onto it and try the move again from there.
    std::optional<Vec3> TryStep(const Vec3& o, const Vec3& across,
                                const std::vector<Blocker>& blockers, float plainProgress,
                                CollisionFlags& flags) const {
        const float ground = Ground(o);
        const Vec3 dir = glm::normalize(across);
        // Moves the probe past the riser so that the ray lands on the top. Radius 0.5 gives 0.05,
        // radius 0.1 gives 0.025.
        const float inset = std::min(0.05f, 0.25f * std::abs(capsule_.radius));
        float top = -INFINITY;
        for (const Blocker& b : blockers) {
            // Look down on the obstacle just past where it was touched.
            const Vec3 p = b.point + dir * inset;
            const float fromY = ground + stepOffset_ + 1e-3f;
            const Ray down{Vec3(p.x, fromY, p.z), Vec3(0.0f, -1.0f, 0.0f)};
            std::optional<ShapeHit> best;
            // The nearest hit below the highest climbable level is the surface the character would
            // stand on.
            for (const Solid& solid : solids_) {
                if (auto h = RaycastShape(down, best ? best->distance : stepOffset_ + 1e-3f,
                                          solid.shape)) {
                    if (!best || h->distance < best->distance) best = h;
                }
            }
            if (!best || best->normal.y < cosSlope_) continue;
            const float surface = fromY - best->distance;
            const float rise = surface - ground;
            // With the ground at 0 and a step offset of 0.3, the ray starts at 0.301; a hit at
            // distance 0.101 is a rise of 0.2 and counts. The highest such surface wins, so the
            // lift clears them all.
            if (rise > 1e-4f && rise <= stepOffset_ + kTolerance) top = std::max(top, surface);
        }
        if (!std::isfinite(top)) return std::nullopt;
        const float lift = top - ground + 1e-4f;
        const Vec3 up = Slide(o, Vec3(0.0f, lift, 0.0f), flags, nullptr, true);
        if (up.y - o.y < lift - 1e-3f) return std::nullopt;  // no headroom
        const Vec3 moved = Slide(up, across, flags, nullptr, true);
        // The lifted path must get further than the plain slide, or the character would hop in
        // place against a wall. The result stays at the lifted height; coming down is left to
        // later downward motion.
        if (glm::dot(moved - o, dir) <= plainProgress + kTolerance) return std::nullopt;
        return moved;
    }

    CapsuleShape capsule_;
    // Refers to the caller's list, which must outlive the Mover.
    const std::vector<Solid>& solids_;
    float skin_ = 0.08f;
    float stepOffset_ = 0.3f;
    float cosSlope_ = 0.707f;
    bool wasGrounded_ = false;
    float step_ = 0.25f;
};

}  // namespace

// Uses the same formula as the cut in Run, so both agree: a radius of 0.5 allows 0.25 * 4096 =
// 1024.
float LongestMotion(float radius) {
    return StepLength(radius) * kMostSteps;
}

MotionResult MoveCapsule(const CapsuleShape& capsule, const Vec3& displacement,
                         const std::vector<PhysicsWorld::Solid>& solids,
                         const MotionSettings& settings) {
    if (!IsFinite(displacement) || !IsFinite(WorldShape::Of(capsule))) return {};
    return Mover(capsule, solids, settings).Run(displacement);
}

}  // namespace vk
