#pragma once

#include "platform/core/reflect.h"

namespace vk {

class NavigationWorld;

// Whether the agent's path reaches its destination.
enum class NavPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// Walks its object over the scene's navigation mesh. Joins the crowd when enabled (placed at
// the mesh point nearest its object) and leaves it when disabled or destroyed; each frame the
// object's position follows the agent, and its rotation turns towards where it is going. The
// agent owns its object's position: move it with Warp, not by setting the transform.
//
// remainingDistance is the length of the path still to walk. It is 0 with no destination;
// the straight-line distance while the path is still being searched; for a destination that
// cannot be reached (pathStatus PathPartial) the path to its closest reachable point plus the
// straight gap from there, so it never drops to the stopping distance; and +infinity when a
// destination was set but no path at all exists (pathStatus PathInvalid).
class NavMeshAgent : public Component {
    VK_COMPONENT(NavMeshAgent)
  public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    // Slows down ahead of the destination to stop at the stopping distance; without it the
    // agent keeps its speed until then (bar the crowd's own easing over its last two radii)
    // and may run past.
    bool autoBraking = true;
    float radius = 0.3f;
    float height = 1.8f;
    bool updateRotation = true;

    bool isStopped() const { return stopped_; }
    // A stopped agent brakes and holds its place, keeping its destination and path.
    void SetIsStopped(bool stopped) { stopped_ = stopped; }

    Vec3 velocity() const;
    float remainingDistance() const;
    // remainingDistance() < limit, with the same answer, but without a path search while the
    // path's end is plainly farther than that: the test a walker asks every frame.
    bool RemainingDistanceBelow(float limit) const;
    bool pathPending() const;
    bool hasPath() const;
    NavPathStatus pathStatus() const;
    bool isOnNavMesh() const { return world_ && crowdIndex_ >= 0; }
    // Where the agent is going (snapped onto the mesh), or where it stands without a destination.
    Vec3 destination() const;

    // Sends the agent towards `target`, snapped onto the mesh. False, with a log line, when the
    // agent is disabled, not on a mesh, or nothing of the mesh is near `target`.
    bool SetDestination(Vec3 target);
    void ResetPath();
    // Moves the agent at once to the mesh point nearest `position`; a destination it had is
    // searched again from there.
    bool Warp(Vec3 position);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<NavMeshAgent>& t) {
        RegisterEnum<NavPathStatus>("NavMeshPathStatus",
                                    {{"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2}});
        t.field("speed", &NavMeshAgent::speed)
            .field("angularSpeed", &NavMeshAgent::angularSpeed)
            .field("acceleration", &NavMeshAgent::acceleration)
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .field("autoBraking", &NavMeshAgent::autoBraking)
            .field("radius", &NavMeshAgent::radius)
            .field("height", &NavMeshAgent::height)
            .field("updateRotation", &NavMeshAgent::updateRotation)
            .property(
                "isStopped", [](const NavMeshAgent& a) { return a.isStopped(); },
                [](NavMeshAgent& a, bool v) { a.SetIsStopped(v); })
            .readonly("velocity", [](const NavMeshAgent& a) { return a.velocity(); })
            .readonly("remainingDistance",
                      [](const NavMeshAgent& a) { return a.remainingDistance(); })
            .readonly("pathPending", [](const NavMeshAgent& a) { return a.pathPending(); })
            .readonly("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
            .readonly("pathStatus", [](const NavMeshAgent& a) { return a.pathStatus(); })
            .readonly("isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); })
            .readonly("destination", [](const NavMeshAgent& a) { return a.destination(); })
            .op("SetDestination", &NavMeshAgent::SetDestination)
            .op("ResetPath", &NavMeshAgent::ResetPath)
            .op("Warp", &NavMeshAgent::Warp);
    }

  private:
    friend class NavigationWorld;

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool stopped_ = false;
    bool hasDestination_ = false;
    bool pathFailed_ = false;
    Vec3 destination_{0.0f};
    // Fields already warned about for holding values the crowd cannot use.
    unsigned badFieldsWarned_ = 0;
};

}  // namespace vk
