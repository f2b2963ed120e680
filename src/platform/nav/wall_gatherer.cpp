/*
 * Finds the walls near a point and writes them into a dtLocalBoundary. Update runs the
 * neighbourhood search, which leaves the records of its polygons in taken_, then has WallsOf give
 * each record's segments and sorts those in range into the boundary. Records are indices into
 * polys_, made by RecordOf when a polygon is first met, and overlaps and walls are filed under
 * such indices, so the tables can only be emptied together. The searches call Attach first, so a
 * query on another mesh starts from empty tables. WallSegments goes past the tables and works its
 * answer out each time.
 */
#include "platform/nav/wall_gatherer.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourMath.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <iterator>

#include "platform/nav/detour_access.h"

namespace vk {
namespace {

// A stretch of a tile-border edge that leads on, in 255ths of the edge.
struct EdgeInterval {
    dtPolyRef ref;
    // Wider than the bytes a link holds, so that the end markers can reach to -1 and 256.
    short tmin, tmax;
};
constexpr int kEdgeIntervals = 16;

// Kept in order along the edge; a full list takes no more.
void InsertInterval(EdgeInterval* ints, int& nints, short tmin, short tmax, dtPolyRef ref) {
    if (nints + 1 > kEdgeIntervals) return;
    // The place is before the first interval that starts at or after this one's end: with 0 to 100
    // and 200 to 255 held, 120 to 180 goes to index 1.
    int idx = 0;
    while (idx < nints && !(tmax <= ints[idx].tmin)) ++idx;
    if (nints - idx)
        std::memmove(ints + idx + 1, ints + idx,
                     sizeof(EdgeInterval) * static_cast<std::size_t>(nints - idx));
    ints[idx].ref = ref;
    ints[idx].tmin = tmin;
    ints[idx].tmax = tmax;
    ++nints;
}

// The solid parts of a polygon's edges for the filter: edges to no polygon or to one the filter
// shuts, and on a tile border the stretches between the links that lead on.
int PolyWalls(const dtNavMesh& mesh, const dtMeshTile* tile, const dtPoly* poly,
              const dtQueryFilter* filter, float* segs, int maxSegments) {
    int n = 0;
    const int nv = static_cast<int>(poly->vertCount);
    // Edge j runs from corner j to corner i, the one after it. Starting j at the last corner takes
    // the closing edge first.
    for (int i = 0, j = nv - 1; i < nv; j = i++) {
        EdgeInterval ints[kEdgeIntervals];
        int nints = 0;
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        if (!(poly->neis[j] & DT_EXT_LINK)) {
            dtPolyRef neiRef = 0;
            if (poly->neis[j]) {
                // A neighbour in the same tile is stored as its index plus one, leaving 0 to mean
                // none: 5 stands for polygon 4.
                const unsigned int idx = static_cast<unsigned int>(poly->neis[j] - 1);
                neiRef = mesh.getPolyRefBase(tile) | idx;
                if (!LetsThrough(*filter, tile->polys[idx])) neiRef = 0;
            }
            if (neiRef != 0) continue;  // a way on, not a wall
            if (n < maxSegments) {
                dtVcopy(&segs[n * 6], vj);
                dtVcopy(&segs[n * 6 + 3], vi);
                ++n;
            }
            continue;
        }
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
            const dtLink& link = tile->links[k];
            // The list holds the links of all the polygon's edges, so those of other edges are
            // passed over here.
            if (link.edge != j || link.ref == 0) continue;
            const dtMeshTile* neiTile = nullptr;
            const dtPoly* neiPoly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(link.ref, &neiTile, &neiPoly);
            if (LetsThrough(*filter, *neiPoly))
                InsertInterval(ints, nints, link.bmin, link.bmax, link.ref);
        }
        // Ends before and after the edge, so the gaps between the links are the walls.
        InsertInterval(ints, nints, -1, 0, 0);
        InsertInterval(ints, nints, 255, 256, 0);
        // Links over 0 to 100 and 150 to 255 leave one gap, 100 to 150, and so a wall from 0.39 to
        // 0.59 of the way along the edge. With no link let through, the gap is 0 to 255 and the
        // whole edge is wall.
        for (int k = 1; k < nints; ++k) {
            const int imin = ints[k - 1].tmax;
            const int imax = ints[k].tmin;
            if (imin == imax) continue;
            const float tmin = static_cast<float>(imin) / 255.0f;
            const float tmax = static_cast<float>(imax) / 255.0f;
            if (n < maxSegments) {
                dtVlerp(&segs[n * 6], vj, vi, tmin);
                dtVlerp(&segs[n * 6 + 3], vj, vi, tmax);
                ++n;
            }
        }
    }
    return n;
}

// Into the boundary's list, nearest first; a full list drops its farthest.
template <typename Seg, std::size_t N>
void AddWall(Seg (&segs)[N], int& nsegs, float dist, const float* s) {
    constexpr int kMax = static_cast<int>(N);
    Seg* seg = nullptr;
    if (!nsegs) {
        seg = &segs[0];
    } else if (dist >= segs[nsegs - 1].d) {
        if (nsegs >= kMax) return;
        seg = &segs[nsegs];
    } else {
        // The last entry is farther than this one, so the loop stops inside the list. With eight
        // places all taken and i at 3, four entries move from 3..6 to 4..7 and the one at 7 is
        // overwritten.
        int i = 0;
        while (i < nsegs && !(dist <= segs[i].d)) ++i;
        const int tgt = i + 1;
        const int n = std::min(nsegs - i, kMax - tgt);
        if (n > 0) std::memmove(&segs[tgt], &segs[i], sizeof(Seg) * static_cast<std::size_t>(n));
        seg = &segs[i];
    }
    seg->d = dist;
    std::memcpy(seg->s, s, sizeof(float) * 6);
    if (nsegs < kMax) ++nsegs;
}

}  // namespace

WallGatherer::WallGatherer() = default;

// Everything goes at once because records hold pointers into the mesh's tiles and the other tables
// hold record and filter indices, which start again from 0. taken_ may stay: a search writes its
// entries before Update reads them. The two counters run on.
void WallGatherer::Forget() {
    polys_.clear();
    links_.clear();
    polyIndex_.Clear();
    overlaps_.Clear();
    wallIndex_.Clear();
    walls_.clear();
    wallVerts_.clear();
    filters_.clear();
    stamp_ = 0;
    mesh_ = nullptr;
}

// Only a different mesh pointer is noticed. A mesh changed in place looks the same here, which is
// why the owner has to call Forget.
void WallGatherer::Attach(const dtNavMeshQuery& query) {
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    if (mesh == mesh_) return;
    Forget();
    mesh_ = mesh;
}

// The lookup does not check the ref, so it must be valid: callers pass a start already checked or
// a ref out of a link. The polygon's links are copied side by side into links_, so a first index
// and a count are enough to find them. Adding a record can move both polys_ and links_, and
// references into either must not be held across this call.
int WallGatherer::RecordOf(dtPolyRef ref) {
    if (const int* at = polyIndex_.Find(static_cast<std::uint64_t>(ref))) return *at;
    Poly p;
    p.ref = ref;
    mesh_->getTileAndPolyByRefUnsafe(ref, &p.tile, &p.poly);
    p.nverts = p.poly->vertCount;
    for (int k = 0; k < p.nverts; ++k)
        dtVcopy(&p.verts[k * 3], &p.tile->verts[p.poly->verts[k] * 3]);
    p.firstLink = static_cast<int>(links_.size());
    for (unsigned int i = p.poly->firstLink; i != DT_NULL_LINK; i = p.tile->links[i].next) {
        Link l;
        l.ref = p.tile->links[i].ref;
        links_.push_back(l);
    }
    p.nlinks = static_cast<int>(links_.size()) - p.firstLink;
    const int index = static_cast<int>(polys_.size());
    polys_.push_back(p);
    polyIndex_.Put(static_cast<std::uint64_t>(ref), index);
    return index;
}

int WallGatherer::TargetOf(int link) {
    if (links_[static_cast<std::size_t>(link)].target < 0) {
        // The target is held in a local and the link looked up again afterwards, since RecordOf
        // may have moved links_.
        const int target = RecordOf(links_[static_cast<std::size_t>(link)].ref);
        links_[static_cast<std::size_t>(link)].target = target;
    }
    return links_[static_cast<std::size_t>(link)].target;
}

// A link belongs to one polygon, so its own index is enough to keep the portal under, and a failed
// status is kept as well. The reference returned lasts only until the next new record.
const WallGatherer::Link& WallGatherer::PortalOf(const dtNavMeshQuery& query, int from, int link) {
    Link& l = links_[static_cast<std::size_t>(link)];
    if (!l.portalHeld) {
        unsigned char fromType = 0, toType = 0;
        l.portalStatus = PortalPoints(query, polys_[static_cast<std::size_t>(from)].ref, l.ref,
                                      l.left, l.right, fromType, toType);
        l.portalHeld = true;
    }
    return l;
}

bool WallGatherer::Connected(int cur, dtPolyRef past) const {
    const Poly& p = polys_[static_cast<std::size_t>(cur)];
    for (int k = p.firstLink; k < p.firstLink + p.nlinks; ++k)
        if (links_[static_cast<std::size_t>(k)].ref == past) return true;
    return false;
}

// Tested in plan, without height, so polygons one above the other count as overlapping. The
// corners do not change while the record lives, so the answer holds for later searches with any
// filter or radius.
bool WallGatherer::Overlap(int a, int b) {
    ++overlapTests_;
    const std::uint64_t key =
        KeptIndex::Pair(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    if (const int* at = overlaps_.Find(key)) return *at != 0;
    const Poly& pa = polys_[static_cast<std::size_t>(a)];
    const Poly& pb = polys_[static_cast<std::size_t>(b)];
    const bool overlap = dtOverlapPolyPoly2D(pa.verts, pa.nverts, pb.verts, pb.nverts);
    overlaps_.Put(key, overlap ? 1 : 0);
    ++overlapsKept_;
    return overlap;
}

// A new stamp makes every record's closed flag out of date without touching the records. When the
// counter wraps to 0, old stamps could match again, so they are all cleared; 0 is left to mean a
// record no search has met.
void WallGatherer::NextStamp() {
    if (++stamp_ != 0) return;
    for (Poly& p : polys_) p.stamp = 0;
    stamp_ = 1;
}

int WallGatherer::FindLocalNeighbourhood(const dtNavMeshQuery& query, dtPolyRef start,
                                         const float* centre, float radius,
                                         const dtQueryFilter* filter, dtPolyRef* refs,
                                         dtPolyRef* parents, int maxResult) {
    Attach(query);
    // The start has to be checked here, as RecordOf would follow a bad ref without complaint.
    if (!mesh_ || !mesh_->isValidPolyRef(start) || !centre || !dtVisfinite(centre) || radius < 0 ||
        !dtMathIsfinite(radius) || !filter || maxResult < 0)
        return 0;
    if (maxResult == 0) return 0;
    if (taken_.size() < static_cast<std::size_t>(maxResult))
        taken_.resize(static_cast<std::size_t>(maxResult));
    NextStamp();

    // The library's small pool gives a node to every polygon asked about, passed or not, and
    // none past its size; its stack drops what it has no room for and is taken from the front.
    int given = 0;
    // A ring used first in, first out, so the search spreads breadth first: with head at 47 and
    // two entries waiting, the next goes to slot 49 % 48 = 1.
    int stack[kStack];
    int head = 0, nstack = 0;
    const int first = RecordOf(start);
    polys_[static_cast<std::size_t>(first)].stamp = stamp_;
    polys_[static_cast<std::size_t>(first)].closed = true;
    ++given;
    stack[nstack++] = first;
    refs[0] = start;
    if (parents) parents[0] = 0;
    taken_[0] = first;
    int n = 1;
    // Once the list is full nothing more can join it: the rest of the search only tells the
    // library's caller that there was more.
    if (n == maxResult) return n;
    const float radiusSqr = dtSqr(radius);

    while (nstack) {
        const int cur = stack[head];
        head = (head + 1) % kStack;
        --nstack;
        const int firstLink = polys_[static_cast<std::size_t>(cur)].firstLink;
        const int endLink = firstLink + polys_[static_cast<std::size_t>(cur)].nlinks;
        for (int li = firstLink; li < endLink; ++li) {
            if (!links_[static_cast<std::size_t>(li)].ref) continue;
            const int nb = TargetOf(li);
            // Taken after TargetOf, which may have moved the records; nothing further down adds
            // one, so the reference holds to the end of the pass.
            Poly& np = polys_[static_cast<std::size_t>(nb)];
            if (np.stamp != stamp_) {
                // The start has a node too, so at most 63 others get one. A node is spent even
                // when the filter or the distance then turns the polygon away.
                if (given >= kPoolNodes) continue;
                np.stamp = stamp_;
                np.closed = false;
                ++given;
            }
            if (np.closed) continue;
            if (np.poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            if (!LetsThrough(*filter, *np.poly)) continue;
            const Link& portal = PortalOf(query, cur, li);
            // The library tests the lookup's status as a truth value, which no status fails.
            if (!portal.portalStatus) continue;
            // A polygon whose portal is too far is not closed, so it can still be reached through
            // a nearer portal from another polygon.
            float tseg = 0;
            if (dtDistancePtSegSqr2D(centre, portal.left, portal.right, tseg) > radiusSqr) continue;
            // Closed before the overlap test, so an overlapping polygon is not tried again.
            np.closed = true;
            bool overlap = false;
            for (int j = 0; j < n && !overlap; ++j) {
                // Polygons linked to the one searched from do not count as overlapping.
                if (Connected(cur, refs[j])) continue;
                overlap = Overlap(nb, taken_[static_cast<std::size_t>(j)]);
            }
            // Neither listed nor put on the stack, so the search does not go on through it either.
            if (overlap) continue;
            refs[n] = np.ref;
            if (parents) parents[n] = polys_[static_cast<std::size_t>(cur)].ref;
            taken_[static_cast<std::size_t>(n)] = nb;
            if (++n == maxResult) return n;
            // With the stack full the polygon stays in the result, but its own neighbours are not
            // looked at from it.
            if (nstack < kStack) {
                stack[(head + nstack) % kStack] = nb;
                ++nstack;
            }
        }
    }
    return n;
}

// The flags are compared as well as the address, because the same filter object can be given new
// flags; it then gets a new index and does not meet the walls kept under the old ones.
int WallGatherer::FilterIndex(const dtQueryFilter* filter) {
    const unsigned short include = filter->getIncludeFlags();
    const unsigned short exclude = filter->getExcludeFlags();
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        const FilterKey& f = filters_[i];
        if (f.filter == filter && f.include == include && f.exclude == exclude)
            return static_cast<int>(i);
    }
    filters_.push_back(FilterKey{filter, include, exclude});
    return static_cast<int>(filters_.size()) - 1;
}

// Tries the record's own note of its last filter, then the table, and only then works the walls
// out. Returned by value, since walls_ may move when the next polygon's are added.
WallGatherer::Walls WallGatherer::WallsOf(int rec, int filterIndex, const dtQueryFilter* filter) {
    Poly& p = polys_[static_cast<std::size_t>(rec)];
    if (p.wallsFilter == filterIndex) return walls_[static_cast<std::size_t>(p.wallsAt)];
    const std::uint64_t key =
        KeptIndex::Pair(static_cast<std::uint32_t>(rec), static_cast<std::uint32_t>(filterIndex));
    int at = 0;
    if (const int* found = wallIndex_.Find(key)) {
        at = *found;
    } else {
        float segs[kSegsPerPoly * 6];
        Walls w;
        w.count = PolyWalls(*mesh_, p.tile, p.poly, filter, segs, kSegsPerPoly);
        // Counted in segments of six floats: 60 floats already held make the next segment number
        // 10.
        w.first = static_cast<int>(wallVerts_.size() / 6);
        wallVerts_.insert(wallVerts_.end(), segs, segs + w.count * 6);
        at = static_cast<int>(walls_.size());
        wallIndex_.Put(key, at);
        walls_.push_back(w);
    }
    p.wallsFilter = filterIndex;
    p.wallsAt = at;
    return walls_[static_cast<std::size_t>(at)];
}

// The ref comes straight from the caller, so it goes through the checked lookup, unlike those in
// RecordOf.
int WallGatherer::WallSegments(const dtNavMeshQuery& query, dtPolyRef ref,
                               const dtQueryFilter* filter, float* segs, int maxSegments) {
    Attach(query);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!mesh_ || dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    if (!filter || !segs || maxSegments < 0) return 0;
    return PolyWalls(*mesh_, tile, poly, filter, segs, maxSegments);
}

void WallGatherer::Update(dtLocalBoundary& boundary, dtPolyRef ref, const float* pos, float range,
                          const dtNavMeshQuery& query, const dtQueryFilter* filter) {
    float* centre = BoundaryCentre(boundary);
    auto& segs = BoundarySegs(boundary);
    int& nsegs = BoundarySegCount(boundary);
    auto& polys = BoundaryPolys(boundary);
    int& npolys = BoundaryPolyCount(boundary);
    if (!ref) {
        dtVset(centre, FLT_MAX, FLT_MAX, FLT_MAX);
        nsegs = 0;
        npolys = 0;
        return;
    }
    dtVcopy(centre, pos);
    // The refs go straight into the boundary's own array, whose size sets the limit, and taken_[j]
    // is the record of polys[j].
    npolys = FindLocalNeighbourhood(query, ref, pos, range, filter, polys, nullptr,
                                    static_cast<int>(std::size(polys)));
    nsegs = 0;
    // This return must come before FilterIndex, which reads the filter: the search gives 0 for a
    // null one.
    if (npolys == 0) return;
    const int filterIndex = FilterIndex(filter);
    for (int j = 0; j < npolys; ++j) {
        const Walls w = WallsOf(taken_[static_cast<std::size_t>(j)], filterIndex, filter);
        for (int k = 0; k < w.count; ++k) {
            const float* s = &wallVerts_[static_cast<std::size_t>(w.first + k) * 6];
            float tseg = 0;
            const float distSqr = dtDistancePtSegSqr2D(pos, s, s + 3, tseg);
            // A polygon is taken for its portal being in range, so its walls can still lie beyond
            // it. Distances stay squared, in the boundary's list too.
            if (distSqr > dtSqr(range)) continue;
            AddWall(segs, nsegs, distSqr, s);
        }
    }
}

}  // namespace vk
