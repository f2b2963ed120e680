/*
 * Three small scene behaviours that share no state: a marker lit for a set time, a walker sent
 * round a loop of waypoints, and a line laid along a row of points. The walker moves on by trigger
 * events, with Head turning its index into a destination for the agent. The line is worked out
 * anew on each Update from where its points stand, reusing the segment objects it has already
 * spawned.
 */
#include "staff/show_target.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/nav/nav_mesh_agent.h"

namespace vk {

void ShowTarget::Show() {
    GameManager::SetIndicator(&gameObject(), true);
    Invoke([this] { GameManager::SetIndicator(&gameObject(), false); }, static_cast<float>(time),
           "HideTarget");
}

void ShowTarget::Reflect(TypeBuilder<ShowTarget>& t) {
    t.field("time", &ShowTarget::time).op("Show", &ShowTarget::Show);
}

void PatrolingAI::Start() {
    current = 0;
    Head();
}

void PatrolingAI::Head() {
    if (currentWaypoints.empty()) return;
    const auto count = static_cast<int>(currentWaypoints.size());
    // Wraps in both directions, because `current` is a reflected field and may hold a value
    // outside the list. With 4 points, 4 becomes 0, and -1 becomes (-1 + 4) % 4 = 3.
    current = ((current % count) + count) % count;
    GameObject* point = currentWaypoints[static_cast<std::size_t>(current)];
    if (auto* agent = GetComponent<NavMeshAgent>(); agent && point)
        agent->SetDestination(point->transform().position());
}

void PatrolingAI::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("endpoint") || currentWaypoints.empty()) return;
    current += 1;
    Head();
}

void PatrolingAI::Reflect(TypeBuilder<PatrolingAI>& t) {
    t.field("currentWaypoints", &PatrolingAI::currentWaypoints)
        .field("current", &PatrolingAI::current);
}

void WayPoint::Update() {
    // N points need N - 1 segments. The size test comes first because the subtraction is unsigned
    // and would wrap to a huge count on an empty list.
    const std::size_t wanted = points.size() > 1 ? points.size() - 1 : 0;
    while (segments_.size() < wanted) {
        GameObject& seg = scene().Spawn("Segment" + std::to_string(segments_.size()));
        seg.AddComponent<Look>();
        segments_.push_back(&seg);
    }
    // Segments are not removed when `points` shrinks; the surplus ones are switched off here and
    // used again if it grows. Testing `i < wanted` first keeps points[i + 1] within the list.
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        GameObject* seg = segments_[i];
        const bool drawn = i < wanted && points[i] && points[i + 1];
        seg->SetActive(drawn);
        if (!drawn) continue;
        const Vec3 a = points[i]->transform().position();
        const Vec3 b = points[i + 1]->transform().position();
        const Vec3 d = b - a;
        // Measured on the ground plane only: the segment lies flat at the middle height of its two
        // points, lifted by 0.02.
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        seg->transform().SetPosition((a + b) * 0.5f + Vec3(0.0f, 0.02f, 0.0f));
        // Yaw is 0 along +z and 90 along +x, which fits the length being put on the z side of the
        // size below. For d = (3, 0, 3) it is 45 degrees with a length of about 4.24.
        const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
        seg->transform().SetRotation(EulerToQuat(0.0f, yaw, 0.0f));
        if (auto* look = seg->GetComponent<Look>()) {
            look->size = Vec3(width, 0.01f, length);
            look->color = color;
        }
    }
}

void WayPoint::Reflect(TypeBuilder<WayPoint>& t) {
    t.field("points", &WayPoint::points)
        .field("color", &WayPoint::color)
        .field("width", &WayPoint::width);
}

}  // namespace vk
