#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/nav/crowd_stepper.h"
#include "platform/nav/detour_handles.h"
#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/straight_path.h"

namespace vk {

class NavMeshAgent;
enum class NavPathStatus;

// The scene's navigation: one mesh built from its floors and static obstacles, and the crowd
// of agents walking on it. Made with the scene (scene.System<NavigationWorld>()); each frame's
// Navigation phase moves the agents by the scene clock's scaled time.
class NavigationWorld : public SceneSystem {
  public:
    explicit NavigationWorld(Scene& scene);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Read at the next Build.
    NavBuildSettings& settings() { return settings_; }
    const NavBuildSettings& settings() const { return settings_; }

    // From the scene: the top faces of NavMeshSurface boxes are floor, every other static,
    // solid collider an obstacle. Logs and returns false when there is no walkable floor.
    bool Build();
    // From explicit boxes. A failed build logs why and keeps the mesh and agents as they were;
    // a good one replaces the mesh and puts every agent back on it, keeping its destination.
    bool Build(const NavBuildInput& input);
    // Puts in a mesh that BuildNavMesh made elsewhere (a scene loading in the background bakes
    // off the main thread); null with its `error` fails as Build does.
    bool Install(NavMeshPtr mesh, const std::string& error, const NavMeshBuildStats& stats);
    bool built() const { return mesh_ != nullptr; }

    // The closest point of the mesh within searchRadius of p.
    std::optional<Vec3> NearestPoint(Vec3 p, float searchRadius) const;
    // The corners of the shortest path, both ends snapped onto the mesh (within the
    // destination search radius). False, with no corners, unless the path reaches `to`.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // For the client's debug view: the mesh as world triangles (three points each), and the
    // corners an agent is steering along, from where it stands to the end of its path.
    std::vector<Vec3> DebugTriangles() const;
    std::vector<Vec3> DebugCorridor(const NavMeshAgent& agent) const;

    // Enabled agents, in the order they were enabled (the order they are stepped in).
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    // Moves the agents by dt seconds of game time. The Navigation phase calls this.
    void Step(float dt);
    // Whether the last step steered the lighter way of a crowd above largeCrowdAgents.
    bool steersAsLargeCrowd() const { return largeCrowd_; }

    // Steps the crowd by DetourCrowd's own update instead of ours, which shares the agents'
    // work over Services::crowdThreads threads; the two leave the crowd bit for bit the same
    // (tests and benches compare them).
    void SetLibraryStep(bool on) { libraryStep_ = on; }
    int crowdThreads() const { return stepper_.threads(); }
    long crowdSharedPasses() const { return stepper_.sharedPasses(); }
    // Answers given again to walkers that had not moved since they were worked out.
    long standingMemoHits() const { return stepper_.memoHits() + lengthMemoHits_; }

    // The crowd's avoidance settings for a large crowd.
    static constexpr unsigned char kLargeCrowdAvoidance = 1;

  private:
    friend class NavMeshAgent;

    void Write(LogLevel level, std::string text) const;
    bool FindNearest(const Vec3& p, float radius, unsigned int* ref, Vec3* out) const;
    // The crowd's first size: the start capacity, doubled while the enabled agents need more.
    int StartCapacity() const;
    CrowdPtr NewCrowd(dtNavMesh* mesh, int capacity) const;
    // Doubles a full crowd (up to maxAgents); false, keeping the crowd, when it cannot.
    bool GrowCrowd();

    // What NavMeshAgent asks for.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const Vec3& where);
    bool RequestDestination(NavMeshAgent& agent, const Vec3& target);
    void ClearPath(NavMeshAgent& agent);
    bool WarpAgent(NavMeshAgent& agent, const Vec3& where);
    Vec3 AgentVelocity(const NavMeshAgent& agent) const;
    float AgentRemainingDistance(const NavMeshAgent& agent) const;
    bool AgentRemainingBelow(const NavMeshAgent& agent, float limit) const;
    bool AgentPathPending(const NavMeshAgent& agent) const;
    bool AgentHasPath(const NavMeshAgent& agent) const;
    NavPathStatus AgentPathStatus(const NavMeshAgent& agent) const;

    void SyncParameters(NavMeshAgent& agent);
    void SettleArrival(NavMeshAgent& agent);
    void NoticeFailure(NavMeshAgent& agent);
    void FollowAgent(NavMeshAgent& agent, float dt);
    // Straight path along the agent's corridor, from its position to the corridor's end.
    bool CorridorCorners(const NavMeshAgent& agent, std::vector<Vec3>& corners) const;

    Scene& scene_;
    NavBuildSettings settings_;
    NavMeshPtr mesh_;
    NavQueryPtr query_;
    CrowdPtr crowd_;
    int crowdCapacity_ = 0;
    float nearestClimb_ = 0.0f;
    std::vector<NavMeshAgent*> agents_;
    std::size_t hookId_ = 0;
    // Fast-forward's time and frames not yet stepped.
    float heldTime_ = 0.0f;
    int heldFrames_ = 0;
    bool largeCrowd_ = false;
    bool libraryStep_ = false;
    CrowdStepper stepper_;
    // Reused by the path queries agents ask every frame, so asking allocates nothing.
    mutable std::vector<float> straightScratch_;
    mutable std::vector<unsigned int> pathScratch_;
    mutable std::vector<Vec3> cornerScratch_;
    // By crowd slot: the last length measured along each agent's corridor (not kept under the
    // library's own step, which the tests hold ours against).
    mutable std::vector<CorridorLength> lengthMemo_;
    mutable StraightPathFinder straight_;
    mutable long lengthMemoHits_ = 0;
};

}  // namespace vk
