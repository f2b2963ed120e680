#pragma once

#include <DetourNavMesh.h>

#include <vector>

class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;
struct dtCrowdAgent;

namespace vk {

class StraightPathFinder;

// Where a corridor stands and what it holds: its position, its end and its polygons, bit for bit.
class CorridorKey {
  public:
    bool Matches(const dtPathCorridor& corridor) const;
    void Take(const dtPathCorridor& corridor);
    void Clear() { held_ = false; }

  private:
    bool held_ = false;
    float pos_[3] = {};
    float target_[3] = {};
    std::vector<dtPolyRef> path_;
};

// The length of a corridor's straight path from where it stands to its end, kept with the
// corridor it was measured on; `found` is false when there was no straight path.
struct CorridorLength {
    CorridorKey key;
    bool found = false;
    float length = 0;
};

// A walker standing still asks the mesh the same questions frame after frame: its corners and
// short cut, whether its walls still hold, its move to where it already is. Each answer is kept
// with everything it was worked out from (position, path, end, filter), and given again only
// when all of that is bit for bit the same, on a mesh that stays as it is while the answers are
// kept; so reusing one changes nothing.
class StandingMemo {
  public:
    // As the crowd's corner search followed by its short cut past the next corner (when the
    // agent asks for short cuts); the short cut's answer is kept only when it changed nothing.
    // The corners come from `paths`, which answers as the corridor's own search does.
    void FindCorners(dtCrowdAgent& ag, dtNavMeshQuery* query, const dtQueryFilter* filter,
                     StraightPathFinder& paths);
    // As ag.boundary.isValid(query, filter).
    bool WallsValid(dtCrowdAgent& ag, dtNavMeshQuery* query, const dtQueryFilter* filter);
    // As ag.corridor.movePosition(ag.npos, query, filter); kept when the move was to where the
    // corridor already stood and changed nothing.
    // A step within the first polygon is taken by `paths`, as the library would take it.
    void MovePosition(dtCrowdAgent& ag, dtNavMeshQuery* query, const dtQueryFilter* filter,
                      StraightPathFinder& paths);

    long hits() const { return hits_; }

  private:
    struct FilterKey {
        const dtQueryFilter* filter = nullptr;
        unsigned short include = 0, exclude = 0;
        void Take(const dtQueryFilter* f);
        bool Matches(const dtQueryFilter* f) const;
    };

    CorridorKey cornersKey_;
    FilterKey cornersFilter_;
    unsigned char cornersFlags_ = 0;
    float cornersRange_ = 0;
    int ncorners_ = 0;
    float cornerVerts_[12] = {};
    unsigned char cornerFlags_[4] = {};
    dtPolyRef cornerPolys_[4] = {};

    bool wallsHeld_ = false;
    FilterKey wallsFilter_;
    int nwallPolys_ = 0;
    dtPolyRef wallPolys_[16] = {};

    CorridorKey stillKey_;
    FilterKey stillFilter_;

    long hits_ = 0;
};

}  // namespace vk
