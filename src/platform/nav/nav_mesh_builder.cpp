/*
 * Builds a single-tile Detour mesh from boxes by running them through Recast. BuildNavMesh checks
 * the settings and boxes, fits a grid round the walkable ones, and rasterises floors and then
 * obstacles as solid columns into one heightfield. That field is filtered, compacted, eroded by
 * the agent's radius, and turned into regions, contours, polygons and a detail mesh, which Detour
 * packs into data the returned mesh owns. A step that fails ends the build with a null mesh and a
 * reason in `error`, with any error lines Recast logged on the shared context added to it.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/nav/nav_box_mesh.h"
#include "platform/nav/nav_finite.h"

namespace vk {
namespace {

// Collects Recast's error lines so a failed build can say why.
class BuildContext : public rcContext {
  public:
    // The base's `true` turns on both logging and timing. Logging has to stay on for doLog to be
    // called; nothing here reads the timers.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // A negative length cast to size_t would become enormous, hence the clamp to 0.
        errors.append(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

// The pointer's type picks Recast's matching free function, so one deleter serves all the
// intermediate results and the build's early returns release them.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The bounds and corner arithmetic expects a unit quaternion. CheckBoxes turns away rotations too
// short to normalise before it calls this.
NavBox Normalised(NavBox b) {
    b.rotation = glm::normalize(b.rotation);
    return b;
}

bool CheckBoxes(const std::vector<NavBox>& boxes, const char* what, std::string& error) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const NavBox& b = boxes[i];
        const bool finiteRot = std::isfinite(b.rotation.w) && std::isfinite(b.rotation.x) &&
                               std::isfinite(b.rotation.y) && std::isfinite(b.rotation.z);
        const float rotLen = glm::length(b.rotation);
        if (!Finite(b.center) || !Finite(b.halfExtents) || !finiteRot || rotLen < 1e-6f) {
            error = std::string(what) + " box " + std::to_string(i) +
                    " has a non-finite centre, size or rotation";
            return false;
        }
        // Zero is allowed, so a flat box passes as a floor.
        if (b.halfExtents.x < 0.0f || b.halfExtents.y < 0.0f || b.halfExtents.z < 0.0f) {
            error = std::string(what) + " box " + std::to_string(i) + " has a negative size";
            return false;
        }
        Vec3 lo;
        Vec3 hi;
        BoxBounds(Normalised(b), lo, hi);
        for (int axis = 0; axis < 3; ++axis) {
            // Written as a negated pass so that a NaN bound, for which both comparisons are false,
            // is refused too.
            if (!(lo[axis] >= -kWorldExtent && hi[axis] <= kWorldExtent)) {
                error = std::string(what) + " box " + std::to_string(i) +
                        " reaches outside the world (more than " +
                        std::to_string(static_cast<int>(kWorldExtent)) + " m from the origin)";
                return false;
            }
        }
    }
    return true;
}

// NaN fails the comparisons, while the isfinite tests catch an infinity that would pass them. The
// cell sizes are divided by throughout the build, so this has to run first.
bool CheckSettings(const NavBuildSettings& s, std::string& error) {
    const bool ok =
        s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f &&
        s.agentClimb >= 0.0f && s.maxSlopeDegrees >= 0.0f && s.maxSlopeDegrees < 90.0f &&
        std::isfinite(s.cellSize) && std::isfinite(s.cellHeight) && std::isfinite(s.agentHeight) &&
        std::isfinite(s.agentRadius) && std::isfinite(s.agentClimb) && s.maxGridCells > 0;
    if (!ok)
        error = "build settings are out of range (cell sizes and agent height must be positive)";
    return ok;
}

// Rasterises a box as a solid column per cell: Recast only sees surfaces, so a closed box
// would otherwise leave walkable air inside it. The box goes through a scratch heightfield
// aligned with the main grid; each of its columns is then filled from bottom to top.
bool RasteriseSolidBox(BuildContext& ctx, rcHeightfield& hf, const NavBox& box, bool walkable,
                       const NavBuildSettings& s, int mergeThreshold, std::string& why) {
    Vec3 lo;
    Vec3 hi;
    BoxBounds(box, lo, hi);
    const float cs = hf.cs;
    // Clamped while still floats: a box far off the grid must not overflow the cast to int.
    const auto cell = [](float at, int cells) {
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(cells)));
    };
    // Cells run from x0 up to but not including x1, rounded outwards: with 0.3 m cells, a box from
    // 1 m to 2 m off the grid's edge gives floor(3.33) = 3 and ceil(6.67) = 7, so cells 3 to 6.
    const int x0 = cell(std::floor((lo.x - hf.bmin[0]) / cs), hf.width);
    const int z0 = cell(std::floor((lo.z - hf.bmin[2]) / cs), hf.height);
    const int x1 = cell(std::ceil((hi.x - hf.bmin[0]) / cs), hf.width);
    const int z1 = cell(std::ceil((hi.z - hf.bmin[2]) / cs), hf.height);
    // A box that covers no cell, or lies wholly above or below the grid, adds nothing and counts
    // as success.
    if (x1 <= x0 || z1 <= z0 || hi.y < hf.bmin[1] || lo.y > hf.bmax[1]) return true;

    // The scratch grid reaches below and above the main one as far as the box does, whole cells
    // apart, so the box's top and bottom faces are never clipped away from its inner columns.
    const float ch = hf.ch;
    // With 0.25 m cells, a grid from 0 to 2.1 and a box from -0.6 to 1, this gives ceil(2.4) = 3
    // cells below, a bottom at -0.75, and ceil(2.85 / 0.25) + 1 = 13 cells in all.
    const float belowCells = lo.y < hf.bmin[1] ? std::ceil((hf.bmin[1] - lo.y) / ch) : 0.0f;
    const float bottom = hf.bmin[1] - belowCells * ch;
    const float upCells = std::ceil((std::max(hi.y, hf.bmax[1]) - bottom) / ch) + 1.0f;
    // Tested while still floats, so an enormous height cannot overflow the casts below, and
    // negated so that NaN is refused. Recast's spans cannot hold heights above this limit.
    if (!(belowCells <= RC_SPAN_MAX_HEIGHT && upCells <= RC_SPAN_MAX_HEIGHT)) {
        why =
            "reaches too far above or below the floor (" + std::to_string(hi.y - lo.y) + " m tall)";
        return false;
    }
    const int below = static_cast<int>(belowCells);
    const int cellsUp = static_cast<int>(upCells);
    RecastPtr<rcHeightfield> scratch(rcAllocHeightfield());
    // `why` stays empty on this and the later failures, which leaves the caller to report what
    // Recast logged.
    if (!scratch) return false;
    const float bmin[3] = {hf.bmin[0] + static_cast<float>(x0) * cs, bottom,
                           hf.bmin[2] + static_cast<float>(z0) * cs};
    const float bmax[3] = {hf.bmin[0] + static_cast<float>(x1) * cs,
                           bottom + static_cast<float>(cellsUp) * ch,
                           hf.bmin[2] + static_cast<float>(z1) * cs};
    if (!rcCreateHeightfield(&ctx, *scratch, x1 - x0, z1 - z0, bmin, bmax, cs, ch)) return false;
    const int top = static_cast<int>(std::floor((hf.bmax[1] - hf.bmin[1]) / ch));

    std::vector<float> verts;
    std::vector<int> tris;
    AppendBoxTriangles(box, verts, tris);
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    // Triangles start as null area and only those within the slope limit are marked, so a floor's
    // sides and underside stay unwalkable. An obstacle skips the marking, and so do all its faces.
    if (walkable)
        rcMarkWalkableTriangles(&ctx, s.maxSlopeDegrees, verts.data(), nv, tris.data(), nt,
                                areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *scratch,
                              mergeThreshold)) {
        return false;
    }

    for (int z = 0; z < scratch->height; ++z) {
        for (int x = 0; x < scratch->width; ++x) {
            const rcSpan* span = scratch->spans[x + z * scratch->width];
            if (!span) continue;
            int smin = static_cast<int>(span->smin);
            int smax = static_cast<int>(span->smax);
            unsigned char area = static_cast<unsigned char>(span->area);
            // Taking the lowest bottom and the highest top fills the hollow between a box's faces.
            // The area follows the highest top, so a floor's upper face decides whether the column
            // is walkable, not its underside.
            for (; span; span = span->next) {
                smin = std::min(smin, static_cast<int>(span->smin));
                if (static_cast<int>(span->smax) >= smax) {
                    smax = static_cast<int>(span->smax);
                    area = static_cast<unsigned char>(span->area);
                }
            }
            // Moves from scratch heights to the main grid's and clips to it: with 3 cells below, a
            // column from 1 to 9 becomes 0 to 6. One left with no height lay outside the grid and
            // is dropped.
            smin = std::max(smin - below, 0);
            smax = std::min(smax - below, top);
            if (smax <= smin) continue;
            if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), area, mergeThreshold)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// `stats` may be null, and is written only once the mesh has loaded. `error` is emptied at the
// start and stays empty on success.
NavMeshPtr BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& s, std::string& error,
                        NavMeshBuildStats* stats) {
    error.clear();
    if (!CheckSettings(s, error)) return nullptr;
    if (input.walkable.empty()) {
        error = "there is no walkable floor";
        return nullptr;
    }
    if (!CheckBoxes(input.walkable, "walkable", error) ||
        !CheckBoxes(input.obstacles, "obstacle", error)) {
        return nullptr;
    }

    // The grid covers the floors; obstacles outside it cannot matter.
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const NavBox& b : input.walkable) {
        Vec3 bl;
        Vec3 bh;
        BoxBounds(Normalised(b), bl, bh);
        lo = glm::min(lo, bl);
        hi = glm::max(hi, bh);
    }
    // Headroom above the highest floor, so that an obstacle hanging within the agent's height
    // there still falls inside the grid instead of being skipped as above it.
    hi.y += s.agentHeight + 1.0f;
    // Recast rounds span tops up to the next cell, which would float the mesh up to a cell
    // above the floor. Put the first floor's top a hair below a cell boundary, so that floor
    // (in a bank, nearly all of it) comes out at its true height.
    {
        Vec3 fl;
        Vec3 fh;
        BoxBounds(Normalised(input.walkable.front()), fl, fh);
        // With the top at 0, the lowest point at -0.5 and 0.2 m cells, this counts ceil(2.5) + 1 =
        // 4 cells and puts the grid's bottom at -0.798. The top is then 3.99 cells up, rounds to
        // 4, and comes out 0.002 m high. The extra cell keeps the bottom below every floor.
        const float cellsBelow = std::ceil((fh.y - lo.y) / s.cellHeight) + 1.0f;
        lo.y = fh.y - cellsBelow * s.cellHeight + s.cellHeight * 0.01f;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so the agent never gets less clearance or
    // a higher step than asked. With 0.25 m cells, a height of 1.8 takes 8 cells, a radius of 0.3
    // takes 2, and a climb of 0.4 only 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas become counts of cells, hence the squared cell size: 2 square metres at 0.25 m cells
    // is 32.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    cfg.bmin[0] = lo.x;
    cfg.bmin[1] = lo.y;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    cfg.bmax[1] = hi.y;
    cfg.bmax[2] = hi.z;
    // Counted in doubles and checked before rcCalcGridSize, which works out its sizes as ints.
    const double cellsX = std::ceil((static_cast<double>(hi.x) - lo.x) / s.cellSize);
    const double cellsZ = std::ceil((static_cast<double>(hi.z) - lo.z) / s.cellSize);
    const double cellsY = std::ceil((static_cast<double>(hi.y) - lo.y) / s.cellHeight);
    if (cellsX > s.maxGridCells || cellsZ > s.maxGridCells || cellsY > RC_SPAN_MAX_HEIGHT) {
        error = "the floor is too large for the cell size (" +
                std::to_string(static_cast<long long>(cellsX)) + " x " +
                std::to_string(static_cast<long long>(cellsZ)) + " cells, at most " +
                std::to_string(s.maxGridCells) + " a side)";
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // rcCalcGridSize rounds to the nearest cell, so a floor narrower than half a cell ends up with
    // none.
    if (cfg.width <= 0 || cfg.height <= 0) {
        error = "the walkable floor has no area";
        return nullptr;
    }

    BuildContext ctx;
    // Reads the context when called, so the message carries the Recast errors logged up to that
    // moment.
    auto fail = [&](const char* step) -> NavMeshPtr {
        error = std::string(step) + (ctx.errors.empty() ? std::string() : ": " + ctx.errors);
        return nullptr;
    };

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("could not allocate the heightfield");
    }
    // Floors first: a span merged later keeps its own area unless its top meets the old one,
    // so an obstacle on a floor stays unwalkable only in this order.
    std::string why;
    for (std::size_t i = 0; i < input.walkable.size(); ++i) {
        if (!RasteriseSolidBox(ctx, *solid, Normalised(input.walkable[i]), true, s,
                               cfg.walkableClimb, why)) {
            // A box refused for its height never reached Recast, so its own reason takes the place
            // of the log.
            if (!why.empty()) ctx.errors = why;
            return fail(("could not rasterise walkable box " + std::to_string(i)).c_str());
        }
    }
    for (std::size_t i = 0; i < input.obstacles.size(); ++i) {
        if (!RasteriseSolidBox(ctx, *solid, Normalised(input.obstacles[i]), false, s,
                               cfg.walkableClimb, why)) {
            if (!why.empty()) ctx.errors = why;
            return fail(("could not rasterise obstacle box " + std::to_string(i)).c_str());
        }
    }

    // No ledge filter: floors are solid boxes, and the erosion below already keeps an agent's
    // radius from every edge, drops included; the filter would take a further cell off them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // Takes walkability off floor with less than the agent's height free above it, such as the
    // strip under a low beam.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("could not build the compact heightfield");
    }
    // The compact field holds all that the later steps read, so the larger one can go early.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("could not erode the walkable area");
    // rcBuildRegions grows its regions from this field, so it must come first, and it must follow
    // the erosion so that distances are measured from the eroded edges.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("could not build the distance field");
    // The border is 0 because this single tile has no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("could not build regions");
    }

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return fail("could not build contours");
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("could not build polygons");
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // The detail mesh samples its heights from the compact field, which therefore has to live
    // until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return fail("could not build the detail mesh");
    }
    if (pmesh->npolys == 0) {
        error = "no walkable area is left once obstacles and the agent's clearance are taken off";
        return nullptr;
    }
    // Detour refuses this many vertices as its indices are 16 bits wide; testing first lets the
    // error name the cause.
    if (pmesh->nverts >= 0xffff) {
        error =
            "the mesh has too many vertices for one tile (" + std::to_string(pmesh->nverts) + ")";
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag is read from the area before the area is reset. Detour's default filter lets
        // through only polygons with some flag set, and a single area of 0 gives them all the same
        // travel cost.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units as the caller gave them, not the rounded cell counts in
    // `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "Detour could not pack the mesh";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        error = "could not allocate the navigation mesh";
        return nullptr;
    }
    // Once init succeeds, DT_TILE_FREE_DATA makes the mesh free the buffer. Until then it belongs
    // to this function, so both failure paths free it by hand.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    if (stats) {
        stats->gridWidth = cfg.width;
        stats->gridDepth = cfg.height;
        stats->polygons = pmesh->npolys;
        stats->vertices = pmesh->nverts;
    }
    return mesh;
}

}  // namespace vk
