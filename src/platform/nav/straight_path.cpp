#include "platform/nav/straight_path.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/nav/detour_access.h"

namespace vk {
namespace {

// A short cut rewrites the corridor's path in place, as the corridor's own does.
struct PathCountTag {
    using type = int dtPathCorridor::*;
};
struct MaxPathTag {
    using type = int dtPathCorridor::*;
};
struct CorridorPosTag {
    using type = float (dtPathCorridor::*)[3];
};
CorridorPosTag::type Member(CorridorPosTag);
template struct ExposeMember<CorridorPosTag, &dtPathCorridor::m_pos>;
PathCountTag::type Member(PathCountTag);
MaxPathTag::type Member(MaxPathTag);
template struct ExposeMember<PathCountTag, &dtPathCorridor::m_npath>;
template struct ExposeMember<MaxPathTag, &dtPathCorridor::m_maxPath>;

// Where the segment p0-p1 enters and leaves a convex polygon in the x-z plane (tmin, tmax
// along it, and the edges crossed; -1 for none), as DetourCommon works it out.
bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int nverts,
                            float& tmin, float& tmax, int& segMin, int& segMax) {
    constexpr float kEps = 0.00000001f;
    tmin = 0;
    tmax = 1;
    segMin = -1;
    segMax = -1;
    float dir[3];
    dtVsub(dir, p1, p0);
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        float edge[3], diff[3];
        dtVsub(edge, &verts[i * 3], &verts[j * 3]);
        dtVsub(diff, p0, &verts[j * 3]);
        const float n = dtVperp2D(edge, diff);
        const float d = dtVperp2D(dir, edge);
        if (std::fabs(d) < kEps) {
            // Along the edge: outside it, or no nearer to crossing it.
            if (n < 0) return false;
            continue;
        }
        const float t = n / d;
        if (d < 0) {
            if (t > tmin) {
                tmin = t;
                segMin = j;
                if (tmin > tmax) return false;
            }
        } else if (t < tmax) {
            tmax = t;
            segMax = j;
            if (tmax < tmin) return false;
        }
    }
    return true;
}

// Polygon pairs are kept under one 64-bit key.
static_assert(sizeof(dtPolyRef) <= sizeof(std::uint32_t));

// Where an end and its polygon sit among the kept end clamps.
std::size_t EndSlot(dtPolyRef ref, const float* pos, std::size_t count) {
    std::uint32_t bits[3];
    std::memcpy(bits, pos, sizeof bits);
    std::uint64_t h = KeptIndex::Pair(ref, bits[0] ^ (bits[1] * 31u) ^ (bits[2] * 977u));
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40) % count;
}

// Adds a point to the path, or, on top of the last one, takes over its flags and polygon.
// DT_IN_PROGRESS while there is room and the end is not reached.
dtStatus Append(const float* pos, unsigned char flags, dtPolyRef ref, float* path,
                unsigned char* pathFlags, dtPolyRef* pathRefs, int* count, int max) {
    if (*count > 0 && dtVequal(&path[(*count - 1) * 3], pos)) {
        if (pathFlags) pathFlags[*count - 1] = flags;
        if (pathRefs) pathRefs[*count - 1] = ref;
        return DT_IN_PROGRESS;
    }
    dtVcopy(&path[*count * 3], pos);
    if (pathFlags) pathFlags[*count] = flags;
    if (pathRefs) pathRefs[*count] = ref;
    ++*count;
    if (*count >= max) return DT_SUCCESS | DT_BUFFER_TOO_SMALL;
    if (flags == DT_STRAIGHTPATH_END) return DT_SUCCESS;
    return DT_IN_PROGRESS;
}

// Whether pt lies inside the polygon in the x-z plane, by the crossings of a line through it,
// as the library counts them.
bool Inside(const float* pt, const float* verts, int nverts) {
    bool inside = false;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) &&
            (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
    }
    return inside;
}

// One side of the funnel: its point, the polygon entered there and its type, and the portal it
// was taken from.
struct FunnelSide {
    float point[3] = {};
    dtPolyRef ref = 0;
    unsigned char type = 0;
    int index = 0;
};

// Narrows `side` of the funnel from the apex to `edge`, its end of the next portal, where that
// lies inside; true when `edge` lies beyond the other side, whose point is then the next corner.
// The sign mirrors the area test for the right side (a sign flip is exact).
inline bool Narrow(const float* apex, FunnelSide& side, const FunnelSide& other, const float* edge,
                   float sign, dtPolyRef entered, unsigned char type, int index) {
    if (!(sign * dtTriArea2D(apex, side.point, edge) >= 0.0f)) return false;
    if (dtVequal(apex, side.point) || sign * dtTriArea2D(apex, other.point, edge) < 0.0f) {
        dtVcopy(side.point, edge);
        side.ref = entered;
        side.type = type;
        side.index = index;
        return false;
    }
    return true;
}

unsigned char CornerFlags(dtPolyRef ref, unsigned char polyType) {
    if (!ref) return DT_STRAIGHTPATH_END;
    if (polyType == DT_POLYTYPE_OFFMESH_CONNECTION) return DT_STRAIGHTPATH_OFFMESH_CONNECTION;
    return 0;
}

}  // namespace

StraightPathFinder::StraightPathFinder() = default;

void StraightPathFinder::Forget() {
    portals_.clear();
    portalIndex_.Clear();
    polys_.clear();
    polyIndex_.Clear();
    for (EndClamp& e : ends_) e.held = false;
    mesh_ = nullptr;
}

void StraightPathFinder::Attach(const dtNavMeshQuery& query) {
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    if (mesh == mesh_) return;
    Forget();
    mesh_ = mesh;
}

const StraightPathFinder::Portal& StraightPathFinder::PortalBetween(const dtNavMeshQuery& query,
                                                                    dtPolyRef from, dtPolyRef to) {
    ++portalLookups_;
    const std::uint64_t key = KeptIndex::Pair(from, to);
    if (const int* at = portalIndex_.Find(key)) return portals_[static_cast<std::size_t>(*at)];
    portalIndex_.Put(key, static_cast<int>(portals_.size()));
    Portal& p = portals_.emplace_back();
    unsigned char fromType = 0;
    p.status = PortalPoints(query, from, to, p.left, p.right, fromType, p.toType);
    return p;
}

dtStatus StraightPathFinder::ClampEnd(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos,
                                      float* closest) {
    EndClamp& e = ends_[EndSlot(ref, pos, kEndClamps)];
    if (!e.held || e.ref != ref || std::memcmp(e.pos, pos, sizeof e.pos) != 0) {
        e.held = true;
        e.ref = ref;
        std::memcpy(e.pos, pos, sizeof e.pos);
        e.status = query.closestPointOnPolyBoundary(ref, pos, e.closest);
    }
    if (dtStatusSucceed(e.status)) dtVcopy(closest, e.closest);
    return e.status;
}

const StraightPathFinder::PolyVerts& StraightPathFinder::VertsOf(const dtNavMeshQuery& query,
                                                                 dtPolyRef ref) {
    if (const int* at = polyIndex_.Find(ref)) return polys_[static_cast<std::size_t>(*at)];
    polyIndex_.Put(ref, static_cast<int>(polys_.size()));
    PolyVerts& p = polys_.emplace_back();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    p.status = query.getAttachedNavMesh()->getTileAndPolyByRef(ref, &tile, &poly);
    p.tile = tile;
    p.poly = poly;
    if (dtStatusSucceed(p.status)) {
        p.count = poly->vertCount;
        for (int k = 0; k < p.count; ++k) dtVcopy(&p.v[k * 3], &tile->verts[poly->verts[k] * 3]);
    }
    return p;
}

dtStatus StraightPathFinder::ClampStart(const dtNavMeshQuery& query, dtPolyRef ref,
                                        const float* pos, float* closest) {
    const PolyVerts& p = VertsOf(query, ref);
    if (dtStatusFailed(p.status) || !dtVisfinite(pos)) return DT_FAILURE | DT_INVALID_PARAM;
    const int nv = p.count;
    if (Inside(pos, p.v, nv)) {
        dtVcopy(closest, pos);
        return DT_SUCCESS;
    }
    // Outside: onto the nearest edge, the first of equals.
    float dmin = 0.0f, tmin = 0.0f;
    int imin = 0;
    for (int j = 0; j < nv; ++j) {
        float t;
        const float d = dtDistancePtSegSqr2D(pos, &p.v[j * 3], &p.v[((j + 1) % nv) * 3], t);
        if (j == 0 || d < dmin) {
            dmin = d;
            tmin = t;
            imin = j;
        }
    }
    dtVlerp(closest, &p.v[imin * 3], &p.v[((imin + 1) % nv) * 3], tmin);
    return DT_SUCCESS;
}

dtStatus StraightPathFinder::Find(const dtNavMeshQuery& query, const float* startPos,
                                  const float* endPos, const dtPolyRef* path, int pathSize,
                                  float* straightPath, unsigned char* flags, dtPolyRef* refs,
                                  int* count, int maxStraightPath) {
    if (!count) return DT_FAILURE | DT_INVALID_PARAM;
    *count = 0;
    if (!startPos || !dtVisfinite(startPos) || !endPos || !dtVisfinite(endPos) || !path ||
        pathSize <= 0 || !path[0] || maxStraightPath <= 0) {
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    Attach(query);

    // Both ends onto their polygons.
    float start[3];
    if (dtStatusFailed(ClampStart(query, path[0], startPos, start)))
        return DT_FAILURE | DT_INVALID_PARAM;
    float end[3];
    if (dtStatusFailed(ClampEnd(query, path[pathSize - 1], endPos, end)))
        return DT_FAILURE | DT_INVALID_PARAM;

    dtStatus stat = Append(start, DT_STRAIGHTPATH_START, path[0], straightPath, flags, refs, count,
                           maxStraightPath);
    if (stat != DT_IN_PROGRESS) return stat;

    if (pathSize > 1) {
        // The funnel: from the apex, the narrowest left and right seen through the portals so
        // far; a portal crossing over one side makes that side's point the next corner.
        float apex[3];
        dtVcopy(apex, start);
        FunnelSide leftSide, rightSide;
        for (FunnelSide* side : {&leftSide, &rightSide}) {
            dtVcopy(side->point, apex);
            side->ref = path[0];
        }
        int apexIndex = 0;

        for (int i = 0; i < pathSize; ++i) {
            const float* left = end;
            const float* right = end;
            unsigned char toType = DT_POLYTYPE_GROUND;
            if (i + 1 < pathSize) {
                const Portal& portal = PortalBetween(query, path[i], path[i + 1]);
                if (dtStatusFailed(portal.status)) {
                    // The next polygon is gone: the path so far, to the end clamped onto
                    // this polygon.
                    if (dtStatusFailed(query.closestPointOnPolyBoundary(path[i], endPos, end)))
                        return DT_FAILURE | DT_INVALID_PARAM;
                    Append(end, 0, path[i], straightPath, flags, refs, count, maxStraightPath);
                    return DT_SUCCESS | DT_PARTIAL_RESULT |
                           ((*count >= maxStraightPath) ? DT_BUFFER_TOO_SMALL : 0);
                }
                left = portal.left;
                right = portal.right;
                toType = portal.toType;
                // Starting right on the first portal: on to the next.
                if (i == 0) {
                    float t;
                    if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
                }
            }

            // The right side first, then the left, as the library narrows them. A corner
            // restarts the walk from the portal after it.
            const dtPolyRef entered = (i + 1 < pathSize) ? path[i + 1] : 0;
            const FunnelSide* corner = nullptr;
            if (Narrow(apex, rightSide, leftSide, right, -1.0f, entered, toType, i))
                corner = &leftSide;
            else if (Narrow(apex, leftSide, rightSide, left, 1.0f, entered, toType, i))
                corner = &rightSide;
            if (corner) {
                dtVcopy(apex, corner->point);
                apexIndex = corner->index;
                stat = Append(apex, CornerFlags(corner->ref, corner->type), corner->ref,
                              straightPath, flags, refs, count, maxStraightPath);
                if (stat != DT_IN_PROGRESS) return stat;
                for (FunnelSide* side : {&leftSide, &rightSide}) {
                    dtVcopy(side->point, apex);
                    side->index = apexIndex;
                }
                i = apexIndex;
            }
        }
    }

    Append(end, DT_STRAIGHTPATH_END, 0, straightPath, flags, refs, count, maxStraightPath);
    return DT_SUCCESS | ((*count >= maxStraightPath) ? DT_BUFFER_TOO_SMALL : 0);
}

void StraightPathFinder::Raycast(const dtNavMeshQuery& query, dtPolyRef startRef,
                                 const float* start, const float* end, const dtQueryFilter* filter,
                                 float& t, dtPolyRef* path, int& n, int maxPath) {
    t = 0;
    n = 0;
    if (!dtVisfinite(start) || !dtVisfinite(end) || !filter) return;
    dtPolyRef curRef = startRef;
    const PolyVerts* cur = &VertsOf(query, curRef);
    if (dtStatusFailed(cur->status)) return;
    const dtNavMesh& mesh = *query.getAttachedNavMesh();
    bool full = false;
    while (curRef) {
        float tmin, tmax;
        int segMin, segMax;
        if (!IntersectSegmentPoly2D(start, end, cur->v, cur->count, tmin, tmax, segMin, segMax))
            return;
        if (tmax > t) t = tmax;
        if (n < maxPath)
            path[n++] = curRef;
        else
            full = true;
        // The ray ends inside this polygon.
        if (segMax == -1) {
            t = FLT_MAX;
            return;
        }
        // Across the edge it leaves by, to a neighbour the filter lets in.
        const dtMeshTile* tile = cur->tile;
        const dtPoly* poly = cur->poly;
        dtPolyRef nextRef = 0;
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtLink* link = &tile->links[i];
            if (static_cast<int>(link->edge) != segMax) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(link->ref, &nextTile, &nextPoly);
            if (nextPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            if (!LetsThrough(*filter, *nextPoly)) continue;
            if (link->side == 0xff || (link->bmin == 0 && link->bmax == 255)) {
                nextRef = link->ref;
                break;
            }
            // A link over part of a tile's border: only where the ray crosses that part.
            const float* left = &tile->verts[poly->verts[link->edge] * 3];
            const float* right = &tile->verts[poly->verts[(link->edge + 1) % poly->vertCount] * 3];
            const float s = 1.0f / 255.0f;
            int axis = -1;
            if (link->side == 0 || link->side == 4) axis = 2;
            if (link->side == 2 || link->side == 6) axis = 0;
            if (axis < 0) continue;
            float lmin = left[axis] + (right[axis] - left[axis]) * (link->bmin * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (link->bmax * s);
            if (lmin > lmax) std::swap(lmin, lmax);
            const float at = start[axis] + (end[axis] - start[axis]) * tmax;
            if (at >= lmin && at <= lmax) {
                nextRef = link->ref;
                break;
            }
        }
        if (!nextRef) return;  // a wall
        curRef = nextRef;
        cur = &VertsOf(query, curRef);
        if (full) break;
    }
}

void StraightPathFinder::ShortCut(dtPathCorridor& corridor, const float* next, float range,
                                  const dtNavMeshQuery& query, const dtQueryFilter* filter) {
    Attach(query);
    const float* pos = corridor.getPos();
    float goal[3];
    dtVcopy(goal, next);
    float dist = dtVdist2D(pos, goal);
    if (dist < 0.01f) return;  // too close to bother
    // A little past the corner, no further than the range.
    dist = dtMin(dist + 0.01f, range);
    float delta[3];
    dtVsub(delta, goal, pos);
    dtVmad(goal, pos, delta, range / dist);
    constexpr int kMaxRes = 32;
    dtPolyRef res[kMaxRes];
    float t = 0;
    int nres = 0;
    Raycast(query, corridor.getPath()[0], pos, goal, filter, t, res, nres, kMaxRes);
    if (nres > 1 && t > 0.99f) {
        int& npath = corridor.*Member(PathCountTag{});
        npath = dtMergeCorridorStartShortcut(const_cast<dtPolyRef*>(corridor.getPath()), npath,
                                             corridor.*Member(MaxPathTag{}), res, nres);
    }
}

bool StraightPathFinder::MoveWithinFirst(dtPathCorridor& corridor, const float* npos,
                                         dtNavMeshQuery& query, const dtQueryFilter* filter) {
    const int npath = corridor.getPathCount();
    if (npath <= 0 || !filter) return false;
    Attach(query);
    const dtPolyRef* path = corridor.getPath();
    const PolyVerts& first = VertsOf(query, path[0]);
    if (dtStatusFailed(first.status) || !dtVisfinite(corridor.getPos()) || !dtVisfinite(npos) ||
        !Inside(npos, first.v, first.count))
        return false;
    // The move ends where it was asked to, in the first polygon, having visited that one alone;
    // joining that to the path changes it only where the path comes back to its first polygon.
    for (int i = npath - 1; i > 0; --i) {
        if (path[i] == path[0]) return false;
    }
    float* pos = corridor.*Member(CorridorPosTag{});
    float result[3];
    dtVcopy(result, npos);
    float h = pos[1];
    query.getPolyHeight(path[0], result, &h);
    result[1] = h;
    dtVcopy(pos, result);
    return true;
}

int StraightPathFinder::FindCorners(const dtPathCorridor& corridor, const dtNavMeshQuery& query,
                                    float* verts, unsigned char* flags, dtPolyRef* polys,
                                    int maxCorners) {
    const float* pos = corridor.getPos();
    int n = 0;
    Find(query, pos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), verts,
         flags, polys, &n, maxCorners);
    // Corners the walker already stands on go, unless they are where a link starts.
    constexpr float kMinTargetDist = 0.01f;
    while (n) {
        if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
            dtVdist2DSqr(&verts[0], pos) > dtSqr(kMinTargetDist))
            break;
        --n;
        if (n) {
            std::memmove(flags, flags + 1, sizeof(unsigned char) * static_cast<std::size_t>(n));
            std::memmove(polys, polys + 1, sizeof(dtPolyRef) * static_cast<std::size_t>(n));
            std::memmove(verts, verts + 3, sizeof(float) * 3 * static_cast<std::size_t>(n));
        }
    }
    // Nothing past a link's start.
    for (int i = 0; i < n; ++i) {
        if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            n = i + 1;
            break;
        }
    }
    return n;
}

}  // namespace vk
