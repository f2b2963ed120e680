#include <cstdio>
// Walking with the stick along a planned route, and turning the camera until the look ray
// holds what the bot wants to use.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "core/game_manager.h"
#include "customers/customer_manager.h"
#include "customers/interactable_raycast.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "player/player_move.h"
#include "player/rpg_camera.h"
#include "sim/bot/bot_player.h"

namespace vk {
namespace {

constexpr float kRadToDeg = 57.2957795f;
constexpr float kCornerReached = 0.35f;
constexpr int kWalkFrames = 60 * 60;     // a minute of walking is a lost bot
constexpr int kStuckWindow = 45;         // frames between two progress checks
constexpr float kStuckProgress = 0.15f;  // what it must have covered meanwhile
constexpr int kReplans = 6;
constexpr float kAlignedDegrees = 25.0f;  // walks at full stick once facing its way
constexpr float kSprintFrom = 4.0f;       // metres left that make a sprint worth it
constexpr float kLevelPitch = 8.0f;       // a slight look down while walking
constexpr float kStandHeight = 1.5f;
// The room a queue's spot keeps clear around it, across and along the queue.
constexpr float kQueueHalfWidth = 2.0f;
constexpr float kQueueHalfDepth = 1.2f;
constexpr float kDetourReach = 1.5f;  // a person this near a stuck player is in the way
constexpr float kDetourSide = 1.0f;   // how far beside the group's end the detour goes
constexpr float kDetourLink = 1.3f;   // people this close together stand as one group
constexpr float kDetourClearance = 0.8f;

float Wrap180(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

float Planar(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float YawTo(Vec3 from, Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
}

float PitchTo(Vec3 from, Vec3 to) {
    const float planar = Planar(from, to);
    return std::atan2(from.y - to.y, std::max(planar, 1e-4f)) * kRadToDeg;
}

// The middle of the object's first collider (the look ray's target), else its position.
Vec3 AimPoint(const GameObject& object) {
    for (const auto& c : object.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || c->IsDestroyed() || !collider->enabled()) continue;
        const Aabb b = collider->bounds();
        return (b.min + b.max) * 0.5f;
    }
    return object.transform().position();
}

// The player and the customers, and whatever they carry.
bool Person(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.CompareTag("Player") || g.CompareTag("Customer")) return true;
    }
    return false;
}

GameObject* RayCamera(Scene& scene, interactableRaycast* ray) {
    if (ray && ray->playerCamera) return ray->playerCamera;
    auto* cam = scene.Instance<RPGCamera>();
    return cam ? &cam->gameObject() : nullptr;
}

}  // namespace

Vec3 BotPlayer::PlayerPosition() const {
    if (GameManager* g = gm(); g && g->player) return g->player->transform().position();
    if (parts_.move) return parts_.move->transform().position();
    return Vec3(0.0f);
}

bool BotPlayer::Looking(const GameObject& target) const {
    interactableRaycast* ray = parts_.ray;
    return ray && ray->currentItem == &target;
}

void BotPlayer::Steer(float yaw, float pitch, float forward) {
    auto* cam = scene().Instance<RPGCamera>();
    if (!cam || !cam->enabled()) {
        input().SetAxis("Vertical", forward);
        return;
    }
    const float perX = cam->xSpeed * RPGCamera::kAxisScale;
    const float perY = cam->ySpeed * RPGCamera::kAxisScale;
    if (perX > 0.0f) input().SetAxis("Mouse X", Wrap180(yaw - cam->x) / perX);
    if (perY > 0.0f) input().SetAxis("Mouse Y", (cam->y - pitch) / perY);
    input().SetAxis("Vertical", forward);
}

std::vector<Vec3> BotPlayer::Plan(Vec3 goal) const {
    return PlanFrom(PlayerPosition(), goal);
}

std::vector<Vec3> BotPlayer::PlanFrom(Vec3 from, Vec3 goal) const {
    auto* nav = scene().FindSystem<NavigationWorld>();
    std::vector<Vec3> corners;
    if (nav && nav->built()) {
        if (nav->FindPath(from, goal, corners) && !corners.empty()) return corners;
        if (auto near = nav->NearestPoint(goal, 2.0f)) {
            if (nav->FindPath(from, *near, corners) && !corners.empty()) {
                corners.push_back(goal);
                return corners;
            }
        }
    }
    return {goal};
}

std::optional<Vec3> BotPlayer::DetourAround(Vec3 at, Vec3 heading) const {
    // The people in the way, as a group: a queue across the path is one wall. The navigation
    // mesh does not know where people stand.
    std::vector<Vec3> people;
    for (GameObject* c : scene().FindGameObjectsWithTag("Customer")) {
        people.push_back(c->transform().position());
    }
    std::vector<Vec3> group;
    std::vector<bool> taken(people.size(), false);
    for (std::size_t i = 0; i < people.size(); ++i) {
        if (Planar(people[i], at) < kDetourReach && group.empty()) {
            group.push_back(people[i]);
            taken[i] = true;
        }
    }
    for (std::size_t g = 0; g < group.size(); ++g) {
        for (std::size_t i = 0; i < people.size(); ++i) {
            if (!taken[i] && Planar(people[i], group[g]) < kDetourLink) {
                group.push_back(people[i]);
                taken[i] = true;
            }
        }
    }
    auto* nav = scene().FindSystem<NavigationWorld>();
    if (group.empty() || !nav || !nav->built()) return std::nullopt;
    Vec3 along(heading.x - at.x, 0.0f, heading.z - at.z);
    if (glm::length(along) < 1e-3f) return std::nullopt;
    along = glm::normalize(along);
    const Vec3 across(-along.z, 0.0f, along.x);
    std::optional<Vec3> pick;
    float pickCost = std::numeric_limits<float>::max();
    // Round the group's end on either side, a body's width clear of it.
    for (float side : {1.0f, -1.0f}) {
        Vec3 end = group.front();
        for (const Vec3& p : group) {
            if (side * glm::dot(p - at, across) > side * glm::dot(end - at, across)) end = p;
        }
        const Vec3 want = end + across * (side * kDetourSide);
        const auto snapped = nav->NearestPoint(want, 0.5f);
        if (!snapped) continue;
        // Squeezed between the group and a wall is no way round.
        bool clear = true;
        for (const Vec3& p : people) clear = clear && Planar(p, *snapped) >= kDetourClearance;
        if (!clear) continue;
        std::vector<Vec3> corners;
        if (!nav->FindPath(at, *snapped, corners)) continue;
        const float cost = Planar(*snapped, at) + Planar(*snapped, heading);
        if (cost < pickCost) {
            pickCost = cost;
            pick = *snapped;
        }
    }
    return pick;
}

BotTask BotPlayer::WalkTo(Vec3 goal, float within) {
    std::vector<Vec3> route = Plan(goal);
    std::size_t next = 0;
    Vec3 checkpoint = PlayerPosition();
    int replans = 0;
    for (int frame = 0; frame < kWalkFrames; ++frame) {
        const Vec3 at = PlayerPosition();
        if (Planar(at, goal) <= within) break;
        while (next + 1 < route.size() && Planar(at, route[next]) < kCornerReached) ++next;
        const Vec3 aim = route[next];
        const float yaw = YawTo(at, aim);
        auto* cam = scene().Instance<RPGCamera>();
        const float off = cam ? std::abs(Wrap180(yaw - cam->x)) : 0.0f;
        const float left = Planar(at, goal);
        // Near the goal a full step would overshoot it.
        const float stick = off > kAlignedDegrees ? 0.02f : std::clamp(left / 0.3f, 0.25f, 1.0f);
        Steer(yaw, kLevelPitch, stick);
        const bool sprint = off <= kAlignedDegrees && left > kSprintFrom;
        if (sprint != sprinting_) {
            input().SetButton("Sprint", sprint);
            sprinting_ = sprint;
        }
        co_await Frame();
        if ((frame + 1) % kStuckWindow == 0) {
            if (Planar(PlayerPosition(), checkpoint) < kStuckProgress) {
                if (++replans > kReplans) break;
                if (trace_)
                    std::fprintf(stderr, "[bot %lld] stuck at %.2f %.2f on the way to %.2f %.2f\n",
                                 static_cast<long long>(frame_), PlayerPosition().x,
                                 PlayerPosition().z, goal.x, goal.z);
                // A person on the way (a queue across the path) is rounded first.
                const std::optional<Vec3> detour = DetourAround(PlayerPosition(), aim);
                // Step back and aside before trying again: what blocks may be a person.
                const float side = (replans % 2) ? 1.0f : -1.0f;
                for (int i = 0; i < 20; ++i) {
                    input().SetAxis("Vertical", -1.0f);
                    input().SetAxis("Horizontal", side);
                    co_await Frame();
                }
                route = Plan(goal);
                if (detour) {
                    route = Plan(*detour);
                    const std::vector<Vec3> rest = PlanFrom(*detour, goal);
                    route.insert(route.end(), rest.begin(), rest.end());
                }
                next = 0;
            }
            checkpoint = PlayerPosition();
        }
    }
    if (sprinting_) {
        input().SetButton("Sprint", false);
        sprinting_ = false;
    }
    co_return Planar(PlayerPosition(), goal) <= within;
}

BotTask BotPlayer::LookAt(GameObject& target, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (Looking(target)) co_return true;
        GameObject* cam = RayCamera(scene(), parts_.ray);
        if (!cam) co_return false;
        const Vec3 eye = cam->transform().position();
        const Vec3 point = AimPoint(target);
        Steer(YawTo(eye, point), PitchTo(eye, point), 0.0f);
        co_await Frame();
    }
    co_return Looking(target);
}

namespace {

bool SamePoint(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

}  // namespace

Vec3 BotPlayer::StandWant(Vec3 point, int ring, int k) {
    const float r = kStandRadii[static_cast<std::size_t>(ring)];
    const float a = static_cast<float>(k) * 6.2831853f / static_cast<float>(kStandAngles);
    return Vec3(point.x + r * std::sin(a), 0.0f, point.z + r * std::cos(a));
}

const BotPlayer::StandRing& BotPlayer::StandRingOf(const GameObject& target, Vec3 point) const {
    auto* nav = scene().FindSystem<NavigationWorld>();
    StandRing& ring = standRings_[target.id()];
    if (ring.mesh == nav && SamePoint(ring.point, point) && ring.mesh) return ring;
    ring.mesh = nav;
    ring.point = point;
    for (int r = 0; r < kStandRings; ++r) {
        for (int k = 0; k < kStandAngles; ++k) {
            ring.snapped[static_cast<std::size_t>(r * kStandAngles + k)] =
                nav->NearestPoint(StandWant(point, r, k), 0.4f);
        }
    }
    return ring;
}

bool BotPlayer::StandPoint(const GameObject& target, int attempt, Vec3& out) const {
    auto* nav = scene().FindSystem<NavigationWorld>();
    const Vec3 point = AimPoint(target);
    if (!nav || !nav->built()) {
        out = point;
        return attempt == 0;
    }
    // Each try after a failed one skips the best of the try before.
    const StandRing& ring = StandRingOf(target, point);
    const Vec3 from = PlayerPosition();
    auto& physics = scene().System<PhysicsWorld>();
    struct Candidate {
        Vec3 at;
        float cost;
    };
    std::vector<Candidate> found;
    std::vector<Vec3> people;
    for (GameObject* c : scene().FindGameObjectsWithTag("Customer")) {
        people.push_back(c->transform().position());
    }
    // Nor by a queue's spots: customers who come later wall a player in there.
    std::vector<Vec3> queueSpots;
    if (const auto* customers = scene().Instance<CustomerManager>()) {
        for (Countertype d : kCustomerDepartments) {
            const std::vector<GameObject*>* spots = customers->SpotsOf(d);
            if (!spots) continue;
            for (const GameObject* spot : *spots) {
                if (spot) queueSpots.push_back(spot->transform().position());
            }
        }
    }
    // Not in a queue's way: a player among waiting customers may be walled in.
    auto NearCustomer = [&people, &queueSpots](Vec3 p) {
        for (const Vec3& c : people) {
            if (Planar(c, p) < 0.9f) return true;
        }
        for (const Vec3& q : queueSpots) {
            if (std::abs(q.x - p.x) < kQueueHalfWidth && std::abs(q.z - p.z) < kQueueHalfDepth)
                return true;
        }
        return false;
    };
    for (int ri = 0; ri < kStandRings; ++ri) {
        const float r = kStandRadii[static_cast<std::size_t>(ri)];
        for (int k = 0; k < kStandAngles; ++k) {
            const std::optional<Vec3>& snapped =
                ring.snapped[static_cast<std::size_t>(ri * kStandAngles + k)];
            if (!snapped || Planar(*snapped, point) > r + 0.3f) continue;
            // The cheap test first: a place among the customers needs no ray.
            if (NearCustomer(*snapped)) continue;
            // Nothing solid between the eyes and the thing (a desk's body, a wall): no use at
            // the customers' side of a desk. People do not count; they move.
            const Vec3 eyes = *snapped + Vec3(0.0f, kStandHeight, 0.0f);
            const bool blocked = physics
                                     .RaycastFirst(eyes, point - eyes, glm::length(point - eyes),
                                                   kAllLayers, QueryTriggers::Ignore,
                                                   [&target](const RaycastHit& hit) {
                                                       return hit.object && hit.object != &target &&
                                                              !Person(*hit.object);
                                                   })
                                     .has_value();
            if (blocked) continue;
            std::vector<Vec3> corners;
            if (!nav->FindPath(from, *snapped, corners)) continue;
            float length = 0.0f;
            Vec3 p = from;
            for (const Vec3& c : corners) {
                length += glm::length(c - p);
                p = c;
            }
            found.push_back({*snapped, length + r});
        }
    }
    if (found.empty()) return false;
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    // Later tries take places further down the list, in steps, so they differ.
    const std::size_t pick = std::min(found.size() - 1, static_cast<std::size_t>(attempt) * 5);
    out = found[pick].at;
    return true;
}

BotTask BotPlayer::Approach(GameObject& target) {
    if (Looking(target)) co_return true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Vec3 stand;
        if (!StandPoint(target, attempt, stand)) break;
        co_await WalkTo(stand, 0.25f);
        const bool held = co_await LookAt(target, 45);
        if (trace_)
            std::fprintf(stderr, "[bot %lld] approach %s from %.2f %.2f: %d\n",
                         static_cast<long long>(frame_), target.Path().c_str(), PlayerPosition().x,
                         PlayerPosition().z, held);
        if (held) co_return true;
    }
    auto* cam = scene().Instance<RPGCamera>();
    interactableRaycast* ray = parts_.ray;
    Note("could not get the look ray onto " + target.Path() + " (the camera " +
         (cam && cam->enabled() ? "follows" : "does not follow") + " the player; the ray holds " +
         (ray && ray->currentItem ? ray->currentItem->Path() : std::string("nothing")) +
         "; the player stands " + std::to_string(Planar(PlayerPosition(), AimPoint(target))) +
         " m away at " + std::to_string(PlayerPosition().x) + ", " +
         std::to_string(PlayerPosition().z) + ")");
    co_return false;
}

BotTask BotPlayer::Use(GameObject& target) {
    const bool near = co_await Approach(target);
    if (!near) co_return false;
    interactableRaycast* ray = parts_.ray;
    Button* action = ray ? ray->actionBTN : nullptr;
    for (int i = 0; i < 30 && !Pressable(action); ++i) {
        if (!Looking(target)) co_return false;
        co_await Frame();
    }
    if (!Pressable(action)) {
        Note("the action button did not come up for " + target.Path());
        co_return false;
    }
    const bool pressed = Click(action);
    co_await Frame();
    co_return pressed;
}

BotTask BotPlayer::Wait(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
        co_await Frame();
    }
    co_return true;
}

BotTask BotPlayer::WaitUntil(std::function<bool()> done, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
        if (done()) co_return true;
        co_await Frame();
    }
    co_return done();
}

}  // namespace vk
