#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include "platform/nav/kept_index.h"

class dtLocalBoundary;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vk {

// The walls around a walker, gathered as dtLocalBoundary::update gathers them and left in the
// boundary bit for bit as it leaves it: the polygons reached within range without overlapping
// one already taken (dtNavMeshQuery::findLocalNeighbourhood, its small node pool and stack
// included), then their wall segments nearest first, eight kept. What depends only on the mesh
// (corners, links, portals, whether two polygons overlap) and on the filter (a polygon's wall
// segments) is looked up once and kept; the mesh does not change while it is (Forget when it
// does). One gatherer per thread.
class WallGatherer {
  public:
    WallGatherer();

    // As boundary.update(ref, pos, range, &query, filter).
    void Update(dtLocalBoundary& boundary, dtPolyRef ref, const float* pos, float range,
                const dtNavMeshQuery& query, const dtQueryFilter* filter);
    // As query.findLocalNeighbourhood(start, centre, radius, filter, refs, parents, &n, max),
    // returning n; parents may be null.
    int FindLocalNeighbourhood(const dtNavMeshQuery& query, dtPolyRef start, const float* centre,
                               float radius, const dtQueryFilter* filter, dtPolyRef* refs,
                               dtPolyRef* parents, int maxResult);
    // As query.getPolyWallSegments(ref, filter, segs, nullptr, &n, maxSegments), returning n
    // (0 for a polygon that is not there).
    int WallSegments(const dtNavMeshQuery& query, dtPolyRef ref, const dtQueryFilter* filter,
                     float* segs, int maxSegments);

    // Drops what was kept: the mesh it was looked up on is gone or changed.
    void Forget();
    long overlapTests() const { return overlapTests_; }
    long overlapsKept() const { return overlapsKept_; }

    // The library's sizes for these searches.
    static constexpr int kPoolNodes = 64;
    static constexpr int kStack = 48;
    static constexpr int kSegsPerPoly = DT_VERTS_PER_POLYGON * 3;

  private:
    struct Link {
        dtPolyRef ref = 0;
        int target = -1;  // the neighbour's record, once looked up
        bool portalHeld = false;
        dtStatus portalStatus = 0;
        float left[3] = {}, right[3] = {};
    };
    struct Poly {
        dtPolyRef ref = 0;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        int nverts = 0;
        float verts[DT_VERTS_PER_POLYGON * 3] = {};
        int firstLink = 0, nlinks = 0;
        // The walls for the filter last asked about, ahead of the table of all of them.
        int wallsFilter = -1;
        int wallsAt = 0;
        // This search's node for the polygon: given out (stamp) and closed.
        std::uint32_t stamp = 0;
        bool closed = false;
    };
    struct FilterKey {
        const dtQueryFilter* filter = nullptr;
        unsigned short include = 0, exclude = 0;
    };
    struct Walls {
        int first = 0, count = 0;
    };
    void Attach(const dtNavMeshQuery& query);
    void NextStamp();
    // Records and links are looked up by index: looking up another polygon may move them.
    int RecordOf(dtPolyRef ref);
    int TargetOf(int link);
    const Link& PortalOf(const dtNavMeshQuery& query, int from, int link);
    bool Overlap(int a, int b);
    bool Connected(int cur, dtPolyRef past) const;
    int FilterIndex(const dtQueryFilter* filter);
    Walls WallsOf(int rec, int filterIndex, const dtQueryFilter* filter);

    const dtNavMesh* mesh_ = nullptr;
    std::vector<Poly> polys_;
    std::vector<Link> links_;
    KeptIndex polyIndex_;  // ref to record
    KeptIndex overlaps_;   // record pair to 0 or 1
    KeptIndex wallIndex_;  // record and filter to walls_
    std::vector<Walls> walls_;
    std::vector<float> wallVerts_;
    std::vector<FilterKey> filters_;
    std::vector<int> taken_;  // the records of the last search's polygons
    std::uint32_t stamp_ = 0;
    long overlapTests_ = 0;
    long overlapsKept_ = 0;
};

}  // namespace vk
