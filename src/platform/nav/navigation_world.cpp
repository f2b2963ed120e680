/*
 * Puts a navigation mesh, its path query and its crowd into service together, and answers point
 * and path questions on them. Build bakes a mesh and hands it to Install, which prepares the new
 * parts aside, swaps them in only when all of them work, then places the agents again and asks for
 * their destinations anew. FindNearest does the snapping for both NearestPoint and FindPath.
 * FindPath and CorridorCorners are const yet fill the same scratch buffer, so calls on one world
 * must not overlap.
 */
#include "platform/nav/navigation_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/nav/nav_finite.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"

namespace vk {

// FindNearest writes polygon refs through an unsigned int pointer and FindPath uses pathScratch_
// as a dtPolyRef buffer; a Detour built with 64-bit refs stops here with a plain message.
static_assert(std::is_same_v<dtPolyRef, unsigned int>,
              "the world header passes polygon refs as unsigned int");

namespace {

// Search nodes shared by one query. A search that runs out of them ends in a partial path, which
// FindPath refuses.
constexpr int kQueryNodes = 4096;
// Detour fills a longer path only as far as this from the start, so its last polygon is not the
// goal and FindPath returns false.
constexpr int kMaxPathPolys = 1024;

// The default filter takes in any polygon with at least one flag set and weighs all areas alike.
// One object serves every query here.
const dtQueryFilter& WalkFilter() {
    static const dtQueryFilter filter;
    return filter;
}

// The climb the mesh was built for: Detour counts a point within it above a polygon as on it.
float TileClimb(const dtNavMesh& mesh) {
    // Tiles may differ, so the largest climb is kept: FindNearest needs a margin that covers each
    // of them. Slots without a header hold no tile.
    float climb = 0.0f;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile && tile->header) climb = std::max(climb, tile->header->walkableClimb);
    }
    return climb;
}

}  // namespace

NavigationWorld::NavigationWorld(Scene& scene) : scene_(scene) {
    // The hook holds this world's address, so the destructor must remove it by this id before the
    // world is gone.
    hookId_ =
        scene_.AddPhaseHook(FramePhase::Navigation, [this] { Step(scene_.clock().deltaTime()); });
}

NavigationWorld::~NavigationWorld() {
    scene_.RemovePhaseHook(hookId_);
    // The agents are not owned here and may live on; they are left with no world and with -1, the
    // mark for having no crowd slot.
    for (NavMeshAgent* a : agents_) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

void NavigationWorld::Write(LogLevel level, std::string text) const {
    // Without a log service the message is dropped.
    if (Log* log = scene_.services().log) log->Write(level, std::move(text));
}

bool NavigationWorld::Build(const NavBuildInput& input) {
    std::string error;
    NavMeshBuildStats stats;
    // A failed bake comes back as a null mesh with its reason in error, and still goes to Install,
    // so failures are logged in one place.
    NavMeshPtr mesh = BuildNavMesh(input, settings_, error, &stats);
    return Install(std::move(mesh), error, stats);
}

// Until the test for a null mesh below, only locals are touched. Any step that fails resets mesh,
// so a single exit covers them all and the world in use stays whole.
bool NavigationWorld::Install(NavMeshPtr mesh, const std::string& buildError,
                              const NavMeshBuildStats& stats) {
    std::string error = buildError;
    NavQueryPtr query;
    if (mesh) {
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
            error = "could not set up path queries";
            mesh.reset();
        }
    }
    CrowdPtr crowd;
    // Sized for the agents already enabled: with a start of 64, a limit of 1000 and 200 agents it
    // goes 64, 128, 256. The same number is stored later, since GrowCrowd walks the slots by it.
    const int capacity = StartCapacity();
    if (mesh) crowd = NewCrowd(mesh.get(), capacity);
    if (mesh && !crowd) {
        error = "could not set up the crowd for " + std::to_string(capacity) + " agents";
        mesh.reset();
    }
    if (!mesh) {
        // Nothing has been swapped yet, so built() still tells whether an earlier mesh is in use.
        Write(LogLevel::Error, "Navigation mesh build failed: " + error +
                                   (built() ? "; the previous mesh stays in use." : "."));
        return false;
    }

    // The old crowd refers to the old mesh, so it goes first; so does all that was worked out
    // on them.
    stepper_.Forget();
    lengthMemo_.clear();
    straight_.Forget();
    crowd_ = std::move(crowd);
    crowdCapacity_ = capacity;
    // A query keeps a pointer to its mesh as well, so the old query is released before the old
    // mesh.
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    nearestClimb_ = TileClimb(*mesh_);

    // These indices belong to the crowd just released. All are cleared before the first agent is
    // placed, because a stale one would name a slot that another agent may get.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    for (NavMeshAgent* a : agents_) {
        if (!Place(*a, a->transform().position())) continue;
        // A destination that had already failed is not asked for again and keeps its failed state.
        if (a->hasDestination_ && !a->pathFailed_ && !RequestDestination(*a, a->destination_)) {
            // Still going somewhere, but there is no way there now: say so rather than arrive.
            a->hasDestination_ = true;
            a->pathFailed_ = true;
        }
    }
    Write(LogLevel::Info, "Navigation mesh built: " + std::to_string(stats.polygons) +
                              " polygons over " + std::to_string(stats.gridWidth) + " x " +
                              std::to_string(stats.gridDepth) + " cells.");
    return true;
}

// Snaps p to the mesh, or returns false with ref and out untouched. Either pointer may be null.
// Bad numbers and a missing query are turned away before Detour is asked.
bool NavigationWorld::FindNearest(const Vec3& p, float radius, unsigned int* ref, Vec3* out) const {
    if (!query_ || !Finite(p) || !std::isfinite(radius) || radius < 0.0f) return false;
    const float centre[3] = {p.x, p.y, p.z};
    dtPolyRef found = 0;
    float nearest[3] = {p.x, p.y, p.z};
    // A search over the whole radius weighs every polygon it reaches, most of the mesh for a
    // destination; a small box first gives the same answer whenever nothing outside it could be
    // as near as what it found: Detour ranks a polygon the point is over by its height above it
    // less the climb, so anything ranked as near lies within the found distance plus the climb.
    const float firstLook = settings_.nearestFirstLook;
    bool settled = false;
    // With a first look no larger than the climb, the test below could hardly ever pass, and with
    // a radius no larger than it the small box would save nothing. A setting of zero turns the
    // first look off.
    if (firstLook > nearestClimb_ && radius > firstLook) {
        const float small[3] = {firstLook, firstLook, firstLook};
        if (dtStatusSucceed(
                query_->findNearestPoly(centre, small, &WalkFilter(), &found, nearest)) &&
            found) {
            // With a first look of 2 and a climb of 0.4, a point 1.5 away settles it (1.9), while
            // one 1.7 away (2.1) does not: a polygon outside the box could rank as near.
            settled = dtVdist(centre, nearest) + nearestClimb_ <= firstLook;
        }
    }
    if (!settled) {
        const float extents[3] = {radius, radius, radius};
        // The small look may have left an answer that did not settle; the full search starts
        // clean.
        found = 0;
        dtVcopy(nearest, centre);
        // Detour reports success even when the box holds no polygon, so the ref is tested too.
        if (dtStatusFailed(
                query_->findNearestPoly(centre, extents, &WalkFilter(), &found, nearest)) ||
            !found) {
            return false;
        }
    }
    const Vec3 point(nearest[0], nearest[1], nearest[2]);
    // The search is a box; the radius is a sphere.
    if (glm::distance(point, p) > radius * 1.0001f + 1e-5f) return false;
    if (ref) *ref = found;
    if (out) *out = point;
    return true;
}

std::optional<Vec3> NavigationWorld::NearestPoint(Vec3 p, float searchRadius) const {
    Vec3 out;
    if (!FindNearest(p, searchRadius, nullptr, &out)) return std::nullopt;
    return out;
}

bool NavigationWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vec3 start;
    Vec3 end;
    if (!FindNearest(from, settings_.destinationSearchRadius, &startRef, &start) ||
        !FindNearest(to, settings_.destinationSearchRadius, &endRef, &end)) {
        return false;
    }
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    std::vector<dtPolyRef>& path = pathScratch_;
    path.resize(kMaxPathPolys);
    int npath = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, s, e, &WalkFilter(), path.data(), &npath, kMaxPathPolys);
    // When the goal cannot be reached, Detour still succeeds with a path to the polygon closest to
    // it. Only a path ending in the goal's own polygon counts.
    if (dtStatusFailed(status) || npath == 0 || path[static_cast<std::size_t>(npath - 1)] != endRef)
        return false;

    std::vector<float>& points = straightScratch_;
    // Three floats a point: 5 polygons get room for 7 points, or 21 floats, enough for a corner at
    // each of the 4 crossings and both ends.
    points.resize(static_cast<std::size_t>(npath + 2) * 3);
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, path.data(), npath, points.data(), nullptr,
                                                nullptr, &count, npath + 2))) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const float* v = &points[static_cast<std::size_t>(i) * 3];
        corners.emplace_back(v[0], v[1], v[2]);
    }
    return true;
}

std::vector<Vec3> NavigationWorld::DebugTriangles() const {
    std::vector<Vec3> out;
    if (!mesh_) return out;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh links are polygons too but have no surface to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            for (unsigned j = 0; j < detail.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices, then edge flags,
                // which are not needed here.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount are the polygon's own corners, the rest count on
                    // into the detail vertices: with 4 corners, index 5 is the detail vertex at
                    // vertBase + 1.
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

bool NavigationWorld::CorridorCorners(const NavMeshAgent& agent, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (!ag || !ag->active) return false;
    const int npath = ag->corridor.getPathCount();
    if (npath <= 0) return false;
    std::vector<float>& points = straightScratch_;
    points.resize(static_cast<std::size_t>(npath + 2) * 3);
    int count = 0;
    // Under the library's own step Detour's query answers, so that side of a comparison does not
    // lean on what straight_ keeps between calls.
    const dtStatus status =
        libraryStep_ ? query_->findStraightPath(ag->corridor.getPos(), ag->corridor.getTarget(),
                                                ag->corridor.getPath(), npath, points.data(),
                                                nullptr, nullptr, &count, npath + 2)
                     : straight_.Find(*query_, ag->corridor.getPos(), ag->corridor.getTarget(),
                                      ag->corridor.getPath(), npath, points.data(), nullptr,
                                      nullptr, &count, npath + 2);
    if (dtStatusFailed(status)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const float* v = &points[static_cast<std::size_t>(i) * 3];
        corners.emplace_back(v[0], v[1], v[2]);
    }
    return count > 0;
}

std::vector<Vec3> NavigationWorld::DebugCorridor(const NavMeshAgent& agent) const {
    std::vector<Vec3> corners;
    // The world is checked first: a slot number from another world's crowd would pick out some
    // unrelated agent here.
    if (agent.world_ == this && agent.hasDestination_ && AgentHasPath(agent))
        CorridorCorners(agent, corners);
    return corners;
}

}  // namespace vk
