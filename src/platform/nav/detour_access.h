#pragma once

// What Detour keeps to itself that our copies of its steps read and write, in one place: the
// walls' gathered state, the portal lookup between two polygons, and the default filter's test.
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/private_member.h"

namespace vk {
// Each file's own, as the explicit instantiations that reach the members are.
namespace {

struct BoundaryCentreTag {};
struct BoundarySegsTag {};
struct BoundarySegCountTag {};
struct BoundaryPolysTag {};
struct BoundaryPolyCountTag {};
auto Member(BoundaryCentreTag);
auto Member(BoundarySegsTag);
auto Member(BoundarySegCountTag);
auto Member(BoundaryPolysTag);
auto Member(BoundaryPolyCountTag);
template struct ExposeDeducedMember<BoundaryCentreTag, &dtLocalBoundary::m_center>;
template struct ExposeDeducedMember<BoundarySegsTag, &dtLocalBoundary::m_segs>;
template struct ExposeDeducedMember<BoundarySegCountTag, &dtLocalBoundary::m_nsegs>;
template struct ExposeDeducedMember<BoundaryPolysTag, &dtLocalBoundary::m_polys>;
template struct ExposeDeducedMember<BoundaryPolyCountTag, &dtLocalBoundary::m_npolys>;

// The walls' centre, segments (each six floats and a distance, `s` and `d`), the polygons they
// were gathered from, and the two counts.
inline float* BoundaryCentre(dtLocalBoundary& b) {
    return b.*Member(BoundaryCentreTag{});
}
inline auto& BoundarySegs(dtLocalBoundary& b) {
    return b.*Member(BoundarySegsTag{});
}
inline const auto& BoundarySegs(const dtLocalBoundary& b) {
    return b.*Member(BoundarySegsTag{});
}
inline int& BoundarySegCount(dtLocalBoundary& b) {
    return b.*Member(BoundarySegCountTag{});
}
inline int BoundarySegCount(const dtLocalBoundary& b) {
    return b.*Member(BoundarySegCountTag{});
}
inline auto& BoundaryPolys(dtLocalBoundary& b) {
    return b.*Member(BoundaryPolysTag{});
}
inline const auto& BoundaryPolys(const dtLocalBoundary& b) {
    return b.*Member(BoundaryPolysTag{});
}
inline int& BoundaryPolyCount(dtLocalBoundary& b) {
    return b.*Member(BoundaryPolyCountTag{});
}
inline int BoundaryPolyCount(const dtLocalBoundary& b) {
    return b.*Member(BoundaryPolyCountTag{});
}

struct PortalPointsTag {
    using type = dtStatus (dtNavMeshQuery::*)(dtPolyRef, dtPolyRef, float*, float*, unsigned char&,
                                              unsigned char&) const;
};
PortalPointsTag::type Member(PortalPointsTag);
template struct ExposeMember<PortalPointsTag, &dtNavMeshQuery::getPortalPoints>;

// The query's portal between two neighbouring polygons, as its own searches look it up.
inline dtStatus PortalPoints(const dtNavMeshQuery& query, dtPolyRef from, dtPolyRef to, float* left,
                             float* right, unsigned char& fromType, unsigned char& toType) {
    return (query.*Member(PortalPointsTag{}))(from, to, left, right, fromType, toType);
}

// The default filter's test, whose definition the library keeps out of its headers: some
// include flag and no exclude flag.
inline bool LetsThrough(const dtQueryFilter& filter, const dtPoly& poly) {
    return (poly.flags & filter.getIncludeFlags()) != 0 &&
           (poly.flags & filter.getExcludeFlags()) == 0;
}

}  // namespace
}  // namespace vk
