// The kept-portal straight path against dtNavMeshQuery::findStraightPath and
// dtPathCorridor::findCorners on random corridors: the same status, points, flags and polygons.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "nav_test_scene.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/straight_path.h"

namespace vk {
namespace {

using navtest::Box;
using navtest::Floor;

// Runs Detour's own query or corridor beside a StraightPathFinder on the same input and requires
// the same answer, floats compared by their bytes. Hall builds a pillared mesh and a query over
// it, and `ok` must hold before either is used. RandomCorridor turns random points in that hall
// into a polygon path with its two ends. Each test feeds such paths to both sides, keeping one
// finder for its whole loop so that whatever it holds from earlier corridors is tried against
// later ones. The generators have fixed seeds, and the closing counts check that the rarer cases
// really came up.
struct Hall {
    // `shift` moves the pillars, so another hall's polygons lie elsewhere.
    explicit Hall(float shift = 0.0f) {
        NavBuildInput in;
        in.walkable.push_back(Floor(0, 0, 30, 20));
        // With no shift, the straight pillars stand at x = -10, -6, ... 10 along z = -3, and those
        // turned 30 degrees at x = -8, -4, ... 12 along z = 3.
        for (int i = 0; i < 6; ++i) {
            const float x = -10.0f + shift + 4.0f * static_cast<float>(i);
            in.obstacles.push_back(Box({x, 1, -3.0f}, {0.8f, 2, 0.8f}));
            in.obstacles.push_back(Box({x + 2.0f, 1, 3.0f}, {0.8f, 2, 0.8f}, 30.0f));
        }
        in.obstacles.push_back(Box({0, 0.5f, 7.5f}, {6, 1, 0.4f}));
        std::string error;
        mesh = BuildNavMesh(in, NavBuildSettings{}, error);
        query.reset(dtAllocNavMeshQuery());
        // The order matters: init gets the raw mesh pointer, so a missing mesh or query must stop
        // the chain first. The text in `error` is dropped, and a failed build shows only as `ok`
        // staying false.
        ok = mesh && query && dtStatusSucceed(query->init(mesh.get(), 2048));
    }
    // Looks 2 m to each side and 4 m up and down. The result is 0 when no polygon lies in that
    // box, for instance deep inside an obstacle.
    dtPolyRef Nearest(const float* p) const {
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, ext, &filter, &ref, nullptr);
        return ref;
    }
    // Declared before the query so that it is destroyed after it, since the query keeps a plain
    // pointer to the mesh.
    NavMeshPtr mesh;
    NavQueryPtr query;
    dtQueryFilter filter;
    bool ok = false;
};

struct Corridor {
    std::vector<dtPolyRef> path;
    float start[3], end[3];
};

// A walk between random points by way of another, with the ends a little off the path now
// and then, and now and then a polygon that is gone or two that do not touch.
Corridor RandomCorridor(const Hall& h, std::mt19937& rng) {
    // The floor reaches 15 m and 10 m from its centre, so points stay half a metre inside its
    // edge, though they may fall in an obstacle.
    std::uniform_real_distribution<float> x(-14.5f, 14.5f), z(-9.5f, 9.5f), off(-0.6f, 0.6f);
    std::uniform_int_distribution<int> pick(0, 9);
    Corridor c;
    float pts[3][3];
    for (auto& p : pts) {
        p[0] = x(rng);
        p[1] = 0;
        p[2] = z(rng);
    }
    for (int leg = 0; leg < 2; ++leg) {
        dtPolyRef polys[256];
        int n = 0;
        h.query->findPath(h.Nearest(pts[leg]), h.Nearest(pts[leg + 1]), pts[leg], pts[leg + 1],
                          &h.filter, polys, &n, 256);
        // The second leg begins in the polygon where a complete first leg ended, so that one is
        // left out: legs of 5 and 4 polygons join to 8. If the first leg gave nothing, the second
        // is kept whole.
        const int skip = c.path.empty() ? 0 : 1;
        if (n > skip) c.path.insert(c.path.end(), polys + skip, polys + n);
    }
    dtVcopy(c.start, pts[0]);
    dtVcopy(c.end, pts[2]);
    if (pick(rng) < 3) {
        c.start[0] += off(rng);
        c.start[2] += off(rng);
        c.end[0] += off(rng);
        c.end[2] += off(rng);
    }
    if (c.path.size() > 3) {
        const int k = pick(rng);
        // Indices 1 to size - 2 leave the first and last polygons alone; with four polygons, only
        // 1 or 2 can be picked.
        std::uniform_int_distribution<std::size_t> mid(1, c.path.size() - 2);
        if (k == 0) c.path[mid(rng)] ^= 0x5a5a;  // a polygon that is not there
        if (k == 1) c.path.erase(c.path.begin() + static_cast<long>(mid(rng)));  // a gap
    }
    return c;
}

TEST(NavStraightPath, KeptPortalsGiveTheLibrarysStraightPathOnRandomCorridors) {
    Hall h;
    ASSERT_TRUE(h.ok);
    std::mt19937 rng(7);
    StraightPathFinder finder;
    // The small limits cut answers short, while 64 leaves room for long ones and is also the size
    // of the buffers below.
    const int maxes[] = {1, 2, 3, 4, 5, 8, 64};
    int partial = 0, clipped = 0;
    for (int n = 0; n < 4000; ++n) {
        const Corridor c = RandomCorridor(h, rng);
        if (c.path.empty()) continue;
        const int max = maxes[n % 7];
        // The cycles of 7, 5 and 3 share no factor, so any 105 values of n in a row pair each
        // limit with flags and polygons both asked for and left out.
        const bool withFlags = n % 5 != 0, withRefs = n % 3 != 0;
        // Both sides start from the same filler and are compared over their full length, so a
        // write past the reported count, or into an array that was not passed, shows up as well.
        std::vector<float> a(64 * 3, -1.0f), b(64 * 3, -1.0f);
        std::vector<unsigned char> af(64, 9), bf(64, 9);
        std::vector<dtPolyRef> ar(64, 9), br(64, 9);
        int an = -1, bn = -1;
        const dtStatus as = h.query->findStraightPath(
            c.start, c.end, c.path.data(), static_cast<int>(c.path.size()), a.data(),
            withFlags ? af.data() : nullptr, withRefs ? ar.data() : nullptr, &an, max);
        const dtStatus bs = finder.Find(
            *h.query, c.start, c.end, c.path.data(), static_cast<int>(c.path.size()), b.data(),
            withFlags ? bf.data() : nullptr, withRefs ? br.data() : nullptr, &bn, max);
        SCOPED_TRACE("corridor " + std::to_string(n));
        ASSERT_EQ(as, bs);
        ASSERT_EQ(an, bn);
        EXPECT_EQ(0, std::memcmp(a.data(), b.data(), sizeof(float) * a.size()));
        EXPECT_EQ(af, bf);
        EXPECT_EQ(ar, br);
        partial += (as & DT_PARTIAL_RESULT) != 0;
        clipped += (as & DT_BUFFER_TOO_SMALL) != 0;
        // Stops at the first corridor that differs rather than repeating the failure for thousands
        // more.
        if (HasFailure()) return;
    }
    // The random corridors reached the partial and the clipped answers, and portals came
    // round again.
    EXPECT_GT(partial, 50);
    EXPECT_GT(clipped, 500);
    EXPECT_GT(finder.portalLookups(), 4 * finder.portalsKept());
}

TEST(NavStraightPath, CornersAreTheCorridorsOwn) {
    Hall h;
    ASSERT_TRUE(h.ok);
    std::mt19937 rng(11);
    StraightPathFinder finder;
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(256));
    for (int n = 0; n < 2000; ++n) {
        const Corridor c = RandomCorridor(h, rng);
        if (c.path.empty()) continue;
        float start[3];
        dtVcopy(start, c.start);
        // reset places the corridor's position at the start, and setCorridor then replaces only
        // the target and the polygons, so both calls are needed, in this order.
        corridor.reset(c.path.front(), start);
        corridor.setCorridor(c.end, c.path.data(), static_cast<int>(c.path.size()));
        // Now and then standing right on the first corner, which the corridor drops.
        if (n % 4 == 0) {
            float v[12];
            unsigned char f[4];
            dtPolyRef p[4];
            const int k = corridor.findCorners(v, f, p, 4, h.query.get(), &h.filter);
            if (k > 0) corridor.movePosition(v, h.query.get(), &h.filter);
        }
        float a[12], b[12];
        unsigned char af[4], bf[4];
        dtPolyRef ap[4], bp[4];
        const int an = corridor.findCorners(a, af, ap, 4, h.query.get(), &h.filter);
        const int bn = finder.FindCorners(corridor, *h.query, b, bf, bp, 4);
        SCOPED_TRACE("corridor " + std::to_string(n));
        ASSERT_EQ(an, bn);
        // These arrays are not filled beforehand, so only the first `an` entries may be compared.
        EXPECT_EQ(0, std::memcmp(a, b, sizeof(float) * 3 * static_cast<std::size_t>(an)));
        EXPECT_EQ(0, std::memcmp(af, bf, static_cast<std::size_t>(an)));
        EXPECT_EQ(0, std::memcmp(ap, bp, sizeof(dtPolyRef) * static_cast<std::size_t>(an)));
        if (HasFailure()) return;
    }
}

TEST(NavStraightPath, AnotherMeshIsLookedUpAfresh) {
    // A polygon reference does not say which mesh it belongs to, so both halls can use the same
    // number for polygons in different places. A portal kept from one would then give wrong points
    // in the other.
    Hall first, second(1.3f);
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(second.ok);
    StraightPathFinder finder;
    std::mt19937 rng(3);
    for (int n = 0; n < 200; ++n) {
        // The mesh changes with n, so the finder has to notice the switch again and again, not
        // just once.
        Hall& h = n % 2 ? second : first;
        const Corridor c = RandomCorridor(h, rng);
        if (c.path.empty()) continue;
        float a[32 * 3], b[32 * 3];
        int an = 0, bn = 0;
        h.query->findStraightPath(c.start, c.end, c.path.data(), static_cast<int>(c.path.size()), a,
                                  nullptr, nullptr, &an, 32);
        finder.Find(*h.query, c.start, c.end, c.path.data(), static_cast<int>(c.path.size()), b,
                    nullptr, nullptr, &bn, 32);
        ASSERT_EQ(an, bn);
        ASSERT_EQ(0, std::memcmp(a, b, sizeof(float) * 3 * static_cast<std::size_t>(an)));
    }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(NavStraightPath, ShortCutsAreTheCorridorsOwn) {
    Hall h;
    ASSERT_TRUE(h.ok);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> reach(0.2f, 14.0f), x(-14.5f, 14.5f), z(-9.5f, 9.5f);
    StraightPathFinder finder;
    // Both calls change the corridor they are given, so each side needs its own, set up alike.
    dtPathCorridor lib, ours;
    ASSERT_TRUE(lib.init(256));
    ASSERT_TRUE(ours.init(256));
    int changed = 0;
    for (int n = 0; n < 3000; ++n) {
        const Corridor c = RandomCorridor(h, rng);
        if (c.path.empty()) continue;
        for (dtPathCorridor* k : {&lib, &ours}) {
            float start[3];
            dtVcopy(start, c.start);
            k->reset(c.path.front(), start);
            k->setCorridor(c.end, c.path.data(), static_cast<int>(c.path.size()));
        }
        // Towards the second corner, as the crowd aims, or anywhere in the hall.
        float next[3] = {x(rng), 0, z(rng)};
        if (n % 3) {
            float v[12];
            unsigned char f[4];
            dtPolyRef p[4];
            const int k = lib.findCorners(v, f, p, 4, h.query.get(), &h.filter);
            // Falls back to the only corner there is: k = 1 copies from offset 0, k = 3 from
            // offset 3. With no corners the random point stands.
            if (k > 0) dtVcopy(next, &v[std::min(1, k - 1) * 3]);
        }
        const float range = reach(rng);
        lib.optimizePathVisibility(next, range, h.query.get(), &h.filter);
        finder.ShortCut(ours, next, range, *h.query, &h.filter);
        SCOPED_TRACE("corridor " + std::to_string(n));
        ASSERT_EQ(lib.getPathCount(), ours.getPathCount());
        // The counts were asserted equal just above, which keeps this comparison inside both
        // paths.
        ASSERT_TRUE(std::equal(lib.getPath(), lib.getPath() + lib.getPathCount(), ours.getPath()));
        // Counts a change in length only; a path altered but equally long is not counted.
        changed += lib.getPathCount() != static_cast<int>(c.path.size());
    }
    // Many corridors were cut short, and many were not.
    EXPECT_GT(changed, 100);
    EXPECT_LT(changed, 2700);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(NavStraightPath, StepsWithinTheFirstPolygonMoveAsTheCorridorsOwn) {
    Hall h;
    ASSERT_TRUE(h.ok);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f), far(-3.0f, 3.0f);
    StraightPathFinder finder;
    dtPathCorridor lib, ours;
    ASSERT_TRUE(lib.init(256));
    ASSERT_TRUE(ours.init(256));
    int taken = 0, handed = 0;
    for (int n = 0; n < 3000; ++n) {
        Corridor c = RandomCorridor(h, rng);
        if (c.path.empty()) continue;
        // Now and then a path that comes back to its first polygon.
        if (n % 10 == 0 && c.path.size() > 2) c.path.push_back(c.path.front());
        for (dtPathCorridor* k : {&lib, &ours}) {
            float start[3];
            dtVcopy(start, c.start);
            k->reset(c.path.front(), start);
            k->setCorridor(c.end, c.path.data(), static_cast<int>(c.path.size()));
        }
        // Mostly a walker's small step, sometimes a long one out of the polygon, once in a while
        // no number at all.
        float to[3];
        // Both corridors were just set up alike, so one position serves as the origin of the step
        // for both.
        dtVcopy(to, lib.getPos());
        const bool longStep = n % 4 == 0;
        to[0] += longStep ? far(rng) : step(rng);
        to[2] += longStep ? far(rng) : step(rng);
        if (n % 97 == 0) to[0] = std::numeric_limits<float>::quiet_NaN();
        lib.movePosition(to, h.query.get(), &h.filter);
        // True means the finder has made the move itself. On false the caller must make it through
        // the corridor, and the comparison below also requires that the refused attempt left
        // nothing behind that alters the result.
        if (finder.MoveWithinFirst(ours, to, *h.query, &h.filter)) {
            ++taken;
        } else {
            ++handed;
            ours.movePosition(to, h.query.get(), &h.filter);
        }
        SCOPED_TRACE("corridor " + std::to_string(n));
        // Comparing bytes lets a NaN match an identical NaN, which == would reject.
        ASSERT_EQ(0, std::memcmp(lib.getPos(), ours.getPos(), sizeof(float) * 3));
        ASSERT_EQ(lib.getPathCount(), ours.getPathCount());
        ASSERT_TRUE(std::equal(lib.getPath(), lib.getPath() + lib.getPathCount(), ours.getPath()));
    }
    // Without these two counts, a finder that refused every step would pass, as the library would
    // then do all the work on both sides.
    EXPECT_GT(taken, 1000);
    EXPECT_GT(handed, 300);
}

}  // namespace
}  // namespace vk
