#pragma once

#include <DetourNavMesh.h>
#include <DetourStatus.h>

#include <cstdint>
#include <vector>

#include "platform/nav/kept_index.h"

class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;
struct dtMeshTile;
struct dtPoly;

namespace vk {

// The straight path along a corridor's polygons: the string pulling of
// dtNavMeshQuery::findStraightPath (without crossings), step for step and bit for bit, with
// the portals between polygons and the end clamped onto the last polygon looked up once and
// kept. Walkers ask for their corners every frame along the same polygons; the mesh does not
// change while the answers are kept (Forget when it does). One finder per thread.
class StraightPathFinder {
  public:
    StraightPathFinder();

    // As query.findStraightPath(startPos, endPos, path, pathSize, straightPath, flags, refs,
    // count, maxStraightPath) with no options; flags and refs may be null.
    dtStatus Find(const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                  const dtPolyRef* path, int pathSize, float* straightPath, unsigned char* flags,
                  dtPolyRef* refs, int* count, int maxStraightPath);
    // As corridor.findCorners(verts, flags, polys, maxCorners, &query, filter).
    int FindCorners(const dtPathCorridor& corridor, const dtNavMeshQuery& query, float* verts,
                    unsigned char* flags, dtPolyRef* polys, int maxCorners);
    // As corridor.optimizePathVisibility(next, range, &query, filter): a ray towards `next`
    // over the kept polygons, and the corridor cut short along it where it runs clear.
    void ShortCut(dtPathCorridor& corridor, const float* next, float range,
                  const dtNavMeshQuery& query, const dtQueryFilter* filter);

    // As corridor.movePosition(npos, &query, filter) where npos lies in the corridor's first
    // polygon (the usual step of a walker): true when it moved the corridor; false, having
    // changed nothing, for the library's own move to do it.
    bool MoveWithinFirst(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                         const dtQueryFilter* filter);

    // Drops what was kept: the mesh it was looked up on is gone or changed.
    void Forget();
    long portalLookups() const { return portalLookups_; }
    long portalsKept() const { return static_cast<long>(portals_.size()); }

  private:
    struct Portal {
        dtStatus status = 0;
        unsigned char toType = 0;
        float left[3] = {}, right[3] = {};
    };
    struct PolyVerts {
        dtStatus status = 0;
        int count = 0;
        float v[DT_VERTS_PER_POLYGON * 3] = {};
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
    };
    struct EndClamp {
        bool held = false;
        dtPolyRef ref = 0;
        float pos[3] = {};
        dtStatus status = 0;
        float closest[3] = {};
    };

    void Attach(const dtNavMeshQuery& query);
    const Portal& PortalBetween(const dtNavMeshQuery& query, dtPolyRef from, dtPolyRef to);
    dtStatus ClampEnd(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos, float* closest);
    // As query.closestPointOnPolyBoundary, from the polygon's kept corners, and finding the
    // nearest edge only when the point is outside (inside, the answer is the point itself).
    dtStatus ClampStart(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos,
                        float* closest);
    const PolyVerts& VertsOf(const dtNavMeshQuery& query, dtPolyRef ref);
    // As query.raycast(startRef, start, end, filter, &t, normal, path, &n, maxPath), for t and
    // the polygons crossed.
    void Raycast(const dtNavMeshQuery& query, dtPolyRef startRef, const float* start,
                 const float* end, const dtQueryFilter* filter, float& t, dtPolyRef* path, int& n,
                 int maxPath);

    const dtNavMesh* mesh_ = nullptr;
    // Looked up by polygon pair and by polygon; a reference to one lasts until the next lookup.
    std::vector<Portal> portals_;
    KeptIndex portalIndex_;
    std::vector<PolyVerts> polys_;
    KeptIndex polyIndex_;
    long portalLookups_ = 0;
    static constexpr int kEndClamps = 64;
    EndClamp ends_[kEndClamps];
};

}  // namespace vk
