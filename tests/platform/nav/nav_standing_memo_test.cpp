// Answers kept for a standing walker against the library's own, asked afresh every frame: the
// same bits while nothing changes, and the library's new answer the frame any one input changes.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "nav_test_scene.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/standing_memo.h"
#include "platform/nav/straight_path.h"

namespace vk {
namespace {

using navtest::Box;
using navtest::Floor;

// A 20 by 10 floor with a 2 by 2 pillar in its middle, so there are two ways round. It holds the
// mesh together with the query that reads it, and each test makes its own, since one of them
// changes polygon flags.
struct Mesh {
    Mesh() {
        NavBuildInput in;
        in.walkable.push_back(Floor(0, 0, 20, 10));
        in.obstacles.push_back(Box({0, 1, 0}, {2, 2, 2}));
        std::string error;
        mesh = BuildNavMesh(in, NavBuildSettings{}, error);
        query.reset(dtAllocNavMeshQuery());
        // The query is initialised only when both the mesh and the query exist. Tests must check
        // this flag before using either.
        ok = mesh && query && dtStatusSucceed(query->init(mesh.get(), 256));
    }
    // Gives the polygon nearest to the point within a box reaching 1 sideways and 2 up and down,
    // or 0 when there is none.
    dtPolyRef Nearest(const float* p) const {
        const float ext[3] = {1, 2, 1};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, ext, &filter, &ref, nullptr);
        return ref;
    }
    // From a to b by way of v, the polygons in walking order.
    std::vector<dtPolyRef> PathVia(const float* a, const float* v, const float* b) const {
        std::vector<dtPolyRef> out;
        // Two searches joined at the way point force the path through it. A single search from a
        // to b would be free to leave the detour out, and there would be no short cut to find.
        for (auto [from, to] : {std::pair{a, v}, std::pair{v, b}}) {
            dtPolyRef polys[64];
            int n = 0;
            query->findPath(Nearest(from), Nearest(to), from, to, &filter, polys, &n, 64);
            const int skip = out.empty() ? 0 : 1;  // the way point's polygon is there already
            out.insert(out.end(), polys + skip, polys + n);
        }
        return out;
    }
    NavMeshPtr mesh;
    NavQueryPtr query;
    // Kept apart from the filters the tests change, so routes can still be laid while a test's own
    // filter shuts the floor.
    dtQueryFilter filter;
    bool ok = false;
};

// The line from start to end crosses the pillar, so a route must pass to one side of it. The north
// and south points choose which.
const float kStart[3] = {-6, 0, 0.2f};
const float kEnd[3] = {6, 0, -0.3f};
const float kNorth[3] = {0, 0, 3.5f};
const float kSouth[3] = {0, 0, -3.5f};
// A detour far out of the way and back, with a short cut in plain sight.
const float kCorner[3] = {-8, 0, 4};
const float kFar[3] = {4, 0, 4};
// By way of the far point the walk is 12 out and 7 back, 19 in all, while the end lies 5 from the
// corner along open floor.
const float kNear[3] = {-3, 0, 4};

// Two walkers in the same state: one asks the library, one the memo.
struct Twins {
    explicit Twins(const Mesh& m) : mesh(m) {
        // Both corridors get the same room for polygons, and both walkers have visibility short
        // cuts on, so any later difference comes from who answers.
        for (dtCrowdAgent* ag : {&lib, &ours}) {
            ag->corridor.init(256);
            ag->params.updateFlags = DT_CROWD_OPTIMIZE_VIS;
            ag->params.pathOptimizationRange = 12.0f;
        }
        Route(kStart, kNorth, kEnd);
    }
    void Route(const float* from, const float* via, const float* end) {
        const std::vector<dtPolyRef> path = mesh.PathVia(from, via, end);
        for (dtCrowdAgent* ag : {&lib, &ours}) {
            float p[3] = {from[0], from[1], from[2]};
            // The order matters: reset puts the walker in the first polygon and cuts the path to
            // that one, then setCorridor lays the full path and its target. The path must not be
            // empty, since its first polygon is taken here.
            ag->corridor.reset(path.front(), p);
            ag->corridor.setCorridor(end, path.data(), static_cast<int>(path.size()));
        }
    }
    // Changes to the walkers go through here, so the twins get the same input. The change runs
    // twice and must not carry anything over from the first walker to the second.
    void Both(const std::function<void(dtCrowdAgent&)>& change) {
        change(lib);
        change(ours);
    }
    const Mesh& mesh;
    dtCrowdAgent lib{};
    dtCrowdAgent ours{};
    // One memo lives through all the changes of a test, so an answer wrongly kept from an earlier
    // state shows up as a difference.
    StandingMemo memo;
};

void ExpectSameCorridor(const dtCrowdAgent& a, const dtCrowdAgent& b) {
    // Stops here if the counts differ, because the comparison below reads as many polygons from
    // both paths as the first one has.
    ASSERT_EQ(a.corridor.getPathCount(), b.corridor.getPathCount());
    EXPECT_EQ(0,
              std::memcmp(a.corridor.getPath(), b.corridor.getPath(),
                          sizeof(dtPolyRef) * static_cast<std::size_t>(a.corridor.getPathCount())));
    EXPECT_EQ(0, std::memcmp(a.corridor.getPos(), b.corridor.getPos(), sizeof(float) * 3));
}

// The corridor is compared as well as the corners, because taking a short cut rewrites the path
// after the corners have been found.
void ExpectSameCorners(const dtCrowdAgent& a, const dtCrowdAgent& b) {
    ASSERT_EQ(a.ncorners, b.ncorners);
    EXPECT_EQ(0, std::memcmp(a.cornerVerts, b.cornerVerts, sizeof(float) * 3 * a.ncorners));
    EXPECT_EQ(0, std::memcmp(a.cornerFlags, b.cornerFlags, a.ncorners));
    EXPECT_EQ(0, std::memcmp(a.cornerPolys, b.cornerPolys, sizeof(dtPolyRef) * a.ncorners));
    ExpectSameCorridor(a, b);
}

// One step in a running sequence. Changes add up: each starts from the state the ones before it
// left, so their order is part of the test.
struct Change {
    const char* what;
    std::function<void(Twins&)> apply;
    bool eachFrame = false;  // applied again before every frame, not once
};

void SetShortCuts(Twins& t, bool on, float range) {
    t.Both([&](dtCrowdAgent& ag) {
        ag.params.updateFlags = on ? DT_CROWD_OPTIMIZE_VIS : 0;
        ag.params.pathOptimizationRange = range;
    });
}

// Each change alone, followed by a few frames of standing still in which the kept answers are
// used. A route by way of a point off the straight line has a short cut to take.
std::vector<Change> Changes(dtQueryFilter& filter) {
    // The filter is captured by reference, so it must outlive the returned list and be the same
    // one the test passes to its queries.
    return {
        {"standing still", [](Twins&) {}},
        {"the other way round the pillar, same end",
         [](Twins& t) { t.Route(kStart, kSouth, kEnd); }},
        {"a new end", [](Twins& t) { t.Route(kStart, kSouth, kNorth); }},
        {"a step",
         [&filter](Twins& t) {
             t.Both([&](dtCrowdAgent& ag) {
                 // The corridor is moved by the library behind the memo's back, by about 0.27
                 // along the floor. The memo is not told and has to notice the new position
                 // itself.
                 const float* p = ag.corridor.getPos();
                 const float to[3] = {p[0] + 0.25f, p[1], p[2] + 0.1f};
                 ag.corridor.movePosition(to, t.mesh.query.get(), &filter);
             });
         }},
        {"short cuts off, sent on a detour",
         [](Twins& t) {
             // Short cuts go off before the detour is laid, so the detour survives these frames
             // and the next change, turning them on, is the one input that differs.
             SetShortCuts(t, false, 12.0f);
             t.Route(kCorner, kFar, kNear);
         }},
        {"short cuts on", [](Twins& t) { SetShortCuts(t, true, 12.0f); }},
        {"a short reach, sent on the detour again",
         [](Twins& t) {
             // The same idea with the reach: at 0.5 the look ahead is too short to cut the detour,
             // which is still there when the full reach comes back.
             SetShortCuts(t, true, 0.5f);
             t.Route(kCorner, kFar, kNear);
         }},
        {"the full reach", [](Twins& t) { SetShortCuts(t, true, 12.0f); }},
        {"sent on the detour every frame", [](Twins& t) { t.Route(kCorner, kFar, kNear); }, true},
        {"the filter shuts the floor", [&filter](Twins&) { filter.setExcludeFlags(1); }},
        {"the filter opens it again", [&filter](Twins&) { filter.setExcludeFlags(0); }},
    };
}

TEST(NavStandingMemo, CornersAndShortCutsAreTheLibrarysForEveryChangedInput) {
    Mesh mesh;
    ASSERT_TRUE(mesh.ok);
    dtQueryFilter filter;
    Twins t(mesh);
    StraightPathFinder paths;
    int shortCuts = 0;
    for (const Change& c : Changes(filter)) {
        SCOPED_TRACE(c.what);
        c.apply(t);
        for (int frame = 0; frame < 4; ++frame) {
            // The change was already applied once before the loop, so frame 0 is skipped here.
            if (c.eachFrame && frame > 0) c.apply(t);
            t.lib.ncorners =
                t.lib.corridor.findCorners(t.lib.cornerVerts, t.lib.cornerFlags, t.lib.cornerPolys,
                                           DT_CROWDAGENT_MAX_CORNERS, mesh.query.get(), &filter);
            if ((t.lib.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && t.lib.ncorners > 0) {
                // Short cuts aim at the second corner, or at the first when there is just one:
                // with 3 corners the index is 1, with 1 corner it is 0. Each corner takes three
                // floats.
                const float* target = &t.lib.cornerVerts[std::min(1, t.lib.ncorners - 1) * 3];
                const int before = t.lib.corridor.getPathCount();
                t.lib.corridor.optimizePathVisibility(target, t.lib.params.pathOptimizationRange,
                                                      mesh.query.get(), &filter);
                // A short cut is recognised by the path's polygon count changing, and adds 1 to
                // the tally. The expected 6 is one for turning on, one for the full reach and four
                // for the detour laid every frame.
                shortCuts += t.lib.corridor.getPathCount() != before;
            }
            // This single call must match both library steps above, finding the corners and then
            // shortening the path.
            t.memo.FindCorners(t.ours, mesh.query.get(), &filter, paths);
            SCOPED_TRACE("frame " + std::to_string(frame));
            ExpectSameCorners(t.lib, t.ours);
            // Stops at the first difference, since the twins no longer share a state and later
            // frames would only repeat the failure.
            if (HasFailure()) return;
        }
    }
    // Turned on, given the full reach, and every frame of the last detour.
    EXPECT_EQ(shortCuts, 6);
    // Without this, a memo that asked the library afresh each time would pass as well.
    EXPECT_GT(t.memo.hits(), 8);
}

TEST(NavStandingMemo, AMoveInPlaceIsTheLibrarysForEveryChangedInput) {
    Mesh mesh;
    ASSERT_TRUE(mesh.ok);
    dtQueryFilter filter;
    Twins t(mesh);
    StraightPathFinder paths;
    std::vector<Change> changes = Changes(filter);
    // Added for this test alone: it changes the position asked for and leaves the corridor as it
    // is, and the library's corner search above takes no such position.
    changes.push_back({"pushed off where it stood",
                       [](Twins& tw) { tw.Both([](dtCrowdAgent& ag) { ag.npos[0] += 0.05f; }); }});
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The wanted position is taken before the change is applied. A change that shifts the
        // corridor therefore makes frame 0 a real move back towards the old place, not a move on
        // the spot.
        t.Both([](dtCrowdAgent& ag) { dtVcopy(ag.npos, ag.corridor.getPos()); });
        c.apply(t);
        for (int frame = 0; frame < 4; ++frame) {
            if (c.eachFrame && frame > 0) c.apply(t);
            t.lib.corridor.movePosition(t.lib.npos, mesh.query.get(), &filter);
            t.memo.MovePosition(t.ours, mesh.query.get(), &filter, paths);
            SCOPED_TRACE("frame " + std::to_string(frame));
            ExpectSameCorridor(t.lib, t.ours);
            if (HasFailure()) return;
            // Wanted and actual positions are made equal again, so the following frames ask for a
            // move to where the walker already stands, unless a change is applied anew.
            t.Both([](dtCrowdAgent& ag) { dtVcopy(ag.npos, ag.corridor.getPos()); });
        }
    }
    EXPECT_GT(t.memo.hits(), 8);
}

TEST(NavStandingMemo, WallsAreValidExactlyWhenTheLibrarySaysSo) {
    Mesh mesh;
    ASSERT_TRUE(mesh.ok);
    // Walls are checked against a filter that lets in only the plain floor (flag 1).
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    dtQueryFilter wide;
    Twins t(mesh);
    auto gather = [&](Twins& tw, const float* at, const dtQueryFilter& f) {
        tw.Both([&](dtCrowdAgent& ag) {
            // The starting polygon is looked up with the mesh's own filter, while the walls within
            // 3 are gathered with the one passed in. That lets a boundary be gathered under one
            // filter and checked under another.
            ag.boundary.update(mesh.Nearest(at), at, 3.0f, mesh.query.get(), &f);
        });
    };
    std::vector<Change> changes = {
        {"just gathered", [&](Twins& tw) { gather(tw, kStart, filter); }},
        {"standing still", [](Twins&) {}},
        {"the filter shuts the floor", [&](Twins&) { filter.setExcludeFlags(1); }},
        {"open again, gathered again",
         [&](Twins& tw) {
             // The filter has to be opened first, because gathering while the floor is shut would
             // find no polygons to keep.
             filter.setExcludeFlags(0);
             gather(tw, kStart, filter);
         }},
        {"gathered elsewhere", [&](Twins& tw) { gather(tw, kNorth, filter); }},
        {"gathered by a wider filter where the floor is marked otherwise",
         [&](Twins& tw) {
             const float ext[3] = {2, 2, 2};
             dtPolyRef refs[32];
             int n = 0;
             mesh.query->queryPolygons(kEnd, ext, &wide, refs, &n, 32);
             ASSERT_GT(n, 0);
             // With flag 2 these polygons are refused by the filter that takes flag 1 alone, yet
             // the wide filter still accepts them. The walls can so be gathered in full and still
             // be invalid when checked.
             for (int i = 0; i < n; ++i) mesh.mesh->setPolyFlags(refs[i], 2);
             gather(tw, kEnd, wide);
         }},
        {"forgotten", [](Twins& tw) { tw.Both([](dtCrowdAgent& ag) { ag.boundary.reset(); }); }},
    };
    int invalid = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(t);
        for (int frame = 0; frame < 3; ++frame) {
            const bool lib = t.lib.boundary.isValid(mesh.query.get(), &filter);
            EXPECT_EQ(lib, t.memo.WallsValid(t.ours, mesh.query.get(), &filter));
            // Three changes leave the walls invalid for three frames each, which gives the 9
            // expected below. Counting them shows that both answers really occur.
            invalid += !lib;
        }
    }
    // Shut, marked otherwise and forgotten.
    EXPECT_EQ(invalid, 9);
    // Seven changes of three frames make 21 questions, and more than 4 kept answers must have been
    // used among them.
    EXPECT_GT(t.memo.hits(), 4);
}

}  // namespace
}  // namespace vk
