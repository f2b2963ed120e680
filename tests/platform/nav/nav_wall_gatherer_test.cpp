// Our wall gathering against dtLocalBoundary::update, dtNavMeshQuery::findLocalNeighbourhood
// and getPolyWallSegments on random positions, ranges, start polygons and filters: a hall with
// pillars, and two hand-made tiles with a border between them, a ramp over the floor and an
// off-mesh link.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "nav_test_scene.h"
#include "platform/nav/detour_access.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/wall_gatherer.h"

namespace vk {
namespace {

int SegCount(const dtLocalBoundary& b) {
    return BoundarySegCount(b);
}
int PolyCount(const dtLocalBoundary& b) {
    return BoundaryPolyCount(b);
}

// Centre, segments with their distances, and polygons, bit for bit.
void ExpectSameBoundary(const dtLocalBoundary& lib, const dtLocalBoundary& ours) {
    EXPECT_EQ(0, std::memcmp(lib.getCenter(), ours.getCenter(), sizeof(float) * 3));
    ASSERT_EQ(SegCount(lib), SegCount(ours));
    const auto& a = BoundarySegs(lib);
    const auto& b = BoundarySegs(ours);
    for (int i = 0; i < SegCount(lib); ++i)
        EXPECT_EQ(0, std::memcmp(&a[i], &b[i], sizeof a[i])) << "segment " << i;
    ASSERT_EQ(PolyCount(lib), PolyCount(ours));
    const auto& pa = BoundaryPolys(lib);
    const auto& pb = BoundaryPolys(ours);
    for (int i = 0; i < PolyCount(lib); ++i) EXPECT_EQ(pa[i], pb[i]) << "polygon " << i;
}

// Every polygon of every tile.
std::vector<dtPolyRef> AllPolys(const dtNavMesh& mesh) {
    std::vector<dtPolyRef> refs;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i)
            refs.push_back(mesh.getPolyRefBase(tile) | static_cast<dtPolyRef>(i));
    }
    return refs;
}

struct WallTestMesh {
    NavMeshPtr mesh;
    NavQueryPtr query;
    float lo[2] = {}, hi[2] = {};  // x-z bounds to pick points in
    bool ok = false;

    void MakeQuery() {
        query.reset(dtAllocNavMeshQuery());
        ok = mesh && query && dtStatusSucceed(query->init(mesh.get(), 512));
    }
    dtPolyRef Nearest(const float* p, const dtQueryFilter& filter) const {
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, ext, &filter, &ref, nullptr);
        return ref;
    }
};

// The pillared hall, every fourth polygon marked 2 and every seventh 4, so filters can shut them.
WallTestMesh PillarHall() {
    WallTestMesh h;
    NavBuildInput in;
    in.walkable.push_back(navtest::Floor(0, 0, 30, 20));
    for (int i = 0; i < 6; ++i) {
        const float x = -10.0f + 4.0f * static_cast<float>(i);
        in.obstacles.push_back(navtest::Box({x, 1, -3.0f}, {0.8f, 2, 0.8f}));
        in.obstacles.push_back(navtest::Box({x + 2.0f, 1, 3.0f}, {0.8f, 2, 0.8f}, 30.0f));
    }
    in.obstacles.push_back(navtest::Box({0, 0.5f, 7.5f}, {6, 1, 0.4f}));
    std::string error;
    h.mesh = BuildNavMesh(in, NavBuildSettings{}, error);
    if (h.mesh) {
        const std::vector<dtPolyRef> refs = AllPolys(*h.mesh);
        for (std::size_t i = 0; i < refs.size(); ++i) {
            unsigned short flags = 1;
            if (i % 4 == 3) flags = 2;
            if (i % 7 == 5) flags |= 4;
            h.mesh->setPolyFlags(refs[i], flags);
        }
    }
    h.lo[0] = -15.5f;
    h.lo[1] = -10.5f;
    h.hi[0] = 15.5f;
    h.hi[1] = 10.5f;
    h.MakeQuery();
    return h;
}

constexpr unsigned short kNoNeighbour = 0xffff;
constexpr unsigned short kBorder = 0x8000;  // | the side: 0 x-, 1 z+, 2 x+, 3 z-; 0xf no portal

// One 8 x 8 m tile from a grid of quads (cells of 0.5 m), with extra polygons after them.
struct TileSpec {
    int tx = 0;
    float cs = 0.5f, size = 8.0f;
    std::vector<unsigned short> cols, rows;  // grid lines, in cells
    std::vector<unsigned short> verts;       // filled from the grid, extras appended
    std::vector<unsigned short> polys;       // 12 entries each: 6 corners, 6 neighbours
    std::vector<unsigned short> flags;
    int Vert(int ix, int iz) const { return iz * static_cast<int>(cols.size()) + ix; }
    void Grid() {
        for (unsigned short z : rows)
            for (unsigned short x : cols) verts.insert(verts.end(), {x, 0, z});
    }
    void Poly(std::vector<int> corners, std::vector<unsigned short> neis, unsigned short flag) {
        for (int k = 0; k < 6; ++k)
            polys.push_back(k < static_cast<int>(corners.size())
                                ? static_cast<unsigned short>(corners[static_cast<std::size_t>(k)])
                                : kNoNeighbour);
        for (int k = 0; k < 6; ++k)
            polys.push_back(k < static_cast<int>(neis.size()) ? neis[static_cast<std::size_t>(k)]
                                                              : kNoNeighbour);
        flags.push_back(flag);
    }
};

bool AddTile(dtNavMesh& mesh, const TileSpec& t, const float* offMesh, int offMeshCount) {
    dtNavMeshCreateParams p{};
    std::vector<unsigned char> areas(t.flags.size(), 0);
    p.verts = t.verts.data();
    p.vertCount = static_cast<int>(t.verts.size() / 3);
    p.polys = t.polys.data();
    p.polyFlags = t.flags.data();
    p.polyAreas = areas.data();
    p.polyCount = static_cast<int>(t.flags.size());
    p.nvp = 6;
    const float rad[1] = {0.4f};
    const unsigned char dir[1] = {DT_OFFMESH_CON_BIDIR};
    const unsigned char area[1] = {0};
    const unsigned short flag[1] = {1};
    const unsigned int id[1] = {7};
    if (offMeshCount) {
        p.offMeshConVerts = offMesh;
        p.offMeshConRad = rad;
        p.offMeshConDir = dir;
        p.offMeshConAreas = area;
        p.offMeshConFlags = flag;
        p.offMeshConUserID = id;
        p.offMeshConCount = offMeshCount;
    }
    p.walkableHeight = 2.0f;
    p.walkableRadius = 0.3f;
    p.walkableClimb = 0.5f;
    p.tileX = t.tx;
    p.tileY = 0;
    p.bmin[0] = t.size * static_cast<float>(t.tx);
    p.bmin[1] = 0;
    p.bmin[2] = 0;
    p.bmax[0] = p.bmin[0] + t.size;
    p.bmax[1] = 2.5f;
    p.bmax[2] = t.size;
    p.cs = t.cs;
    p.ch = 0.5f;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

// Two tiles side by side whose border edges meet part way along (so the links between them
// cover stretches of an edge), a ramp laid back over two floor polygons, a polygon marked 2 and
// one marked 4, walls of every kind, and an off-mesh link across the first tile.
WallTestMesh TwoTiles() {
    WallTestMesh h;
    TileSpec a;
    a.tx = 0;
    a.cols = {0, 8, 16};
    a.rows = {0, 4, 8, 12, 16};
    a.Grid();
    a.verts.insert(a.verts.end(), {0, 4, 4, 8, 4, 4});  // the ramp's top, 2 m up
    const int rampTop0 = 15, rampTop1 = 16;
    // Quads (c, r): 0-2 the first column's lower three, 3-6 the second column, 7 the ramp.
    auto quad = [&](int c, int r) {
        return std::vector<int>{a.Vert(c, r), a.Vert(c, r + 1), a.Vert(c + 1, r + 1),
                                a.Vert(c + 1, r)};
    };
    auto u = [](int i) { return static_cast<unsigned short>(i); };
    a.Poly(quad(0, 0), {kBorder | 0, u(1), u(3), kBorder | 3}, 1);
    a.Poly(quad(0, 1), {kBorder | 0, u(2), u(4), u(0)}, 1);
    a.Poly(quad(0, 2), {kBorder | 0, u(7), u(5), u(1)}, 1);
    a.Poly(quad(1, 0), {u(0), u(4), kBorder | 2, kBorder | 3}, 1);
    a.Poly(quad(1, 1), {u(1), u(5), kBorder | 2, u(3)}, 4);
    a.Poly(quad(1, 2), {u(2), u(6), kBorder | 2, u(4)}, 1);
    a.Poly(quad(1, 3), {kNoNeighbour, kBorder | 1, kBorder | 2, u(5)}, 1);
    a.Poly({a.Vert(0, 3), a.Vert(1, 3), rampTop1, rampTop0}, {u(2)}, 1);

    TileSpec b;
    b.tx = 1;
    b.cols = {0, 8, 16};
    b.rows = {0, 6, 10, 16};
    b.Grid();
    auto quadB = [&](int c, int r) {
        return std::vector<int>{b.Vert(c, r), b.Vert(c, r + 1), b.Vert(c + 1, r + 1),
                                b.Vert(c + 1, r)};
    };
    // (c, r) is polygon c * 3 + r.
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 3; ++r) {
            const unsigned short left = c == 0 ? u(kBorder | 0) : u(r);
            const unsigned short top = r == 2 ? u(kBorder | 0xf) : u(c * 3 + r + 1);
            const unsigned short right = c == 1 ? u(kBorder | 2) : u(3 + r);
            const unsigned short bottom = r == 0 ? kNoNeighbour : u(c * 3 + r - 1);
            b.Poly(quadB(c, r), {left, top, right, bottom}, c == 0 && r == 1 ? 2 : 1);
        }
    }

    h.mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = params.orig[1] = params.orig[2] = 0;
    params.tileWidth = 8;
    params.tileHeight = 8;
    params.maxTiles = 4;
    params.maxPolys = 32;
    const float offMesh[6] = {6, 0, 1, 6, 0, 7};
    if (!h.mesh || dtStatusFailed(h.mesh->init(&params)) || !AddTile(*h.mesh, a, offMesh, 1) ||
        !AddTile(*h.mesh, b, nullptr, 0)) {
        h.mesh.reset();
    }
    h.lo[0] = -0.5f;
    h.lo[1] = -0.5f;
    h.hi[0] = 16.5f;
    h.hi[1] = 8.5f;
    h.MakeQuery();
    return h;
}

// Small hexagons linked without regard to where they lie: a tree from polygon 0 that fills the
// search's stack while its node pool still has room (two late polygons each lead to one more),
// and apart from it C linked to P and to R, where R lies over P, 2 m up, but clear of C.
constexpr int kTreePolys = 64;
constexpr int kLinkedC = kTreePolys, kLinkedP = kTreePolys + 1, kLinkedR = kTreePolys + 2;

WallTestMesh LinkedHexagons() {
    WallTestMesh h;
    TileSpec t;
    t.cs = 0.05f;
    t.size = 10.0f;
    // Children in the order a front-first search meets them.
    std::vector<std::vector<int>> kids(kTreePolys);
    int next = 1;
    for (int v = 0; v < kTreePolys && next < kTreePolys; ++v) {
        const int count = v == 0 ? 6 : v <= 11 ? 5 : (v == 59 || v == 60) ? 1 : 0;
        for (int k = 0; k < count && next < kTreePolys; ++k)
            kids[static_cast<std::size_t>(v)].push_back(next++);
    }
    const int dx[6] = {6, 3, -3, -6, -3, 3}, dz[6] = {0, 5, 5, 0, -5, -5};
    auto hexagon = [&](int slot, unsigned short y) {
        const int cx = (slot % 10) * 20 + 10, cz = (slot / 10) * 20 + 10;
        std::vector<int> corners;
        for (int k = 0; k < 6; ++k) {
            corners.push_back(static_cast<int>(t.verts.size() / 3));
            t.verts.insert(t.verts.end(), {static_cast<unsigned short>(cx + dx[k]), y,
                                           static_cast<unsigned short>(cz + dz[k])});
        }
        return corners;
    };
    // The search meets a polygon's links in the order of its edges.
    for (int v = 0; v < kTreePolys; ++v) {
        std::vector<unsigned short> neis(6, kNoNeighbour);
        const auto& c = kids[static_cast<std::size_t>(v)];
        for (std::size_t k = 0; k < c.size(); ++k) neis[k] = static_cast<unsigned short>(c[k]);
        t.Poly(hexagon(v, 0), neis, 1);
    }
    t.Poly(hexagon(kTreePolys, 0),
           {static_cast<unsigned short>(kLinkedR), static_cast<unsigned short>(kLinkedP)}, 1);
    t.Poly(hexagon(kTreePolys + 1, 0), {}, 1);
    t.Poly(hexagon(kTreePolys + 1, 40), {}, 1);

    h.mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.tileWidth = t.size;
    params.tileHeight = t.size;
    params.maxTiles = 1;
    params.maxPolys = 128;
    if (!h.mesh || dtStatusFailed(h.mesh->init(&params)) || !AddTile(*h.mesh, t, nullptr, 0))
        h.mesh.reset();
    h.lo[0] = h.lo[1] = 0;
    h.hi[0] = h.hi[1] = 10;
    h.MakeQuery();
    return h;
}

// Filters taking turns: everything, shutting 2, only 1 (shutting 2 and 4), and one filter object
// whose exclude flags change between uses.
struct WallTestFilters {
    dtQueryFilter all, shut2, only1, changing;
    WallTestFilters() {
        shut2.setExcludeFlags(2);
        only1.setIncludeFlags(1);
    }
    const dtQueryFilter* Pick(int n) {
        switch (n % 5) {
            case 0:
                return &all;
            case 1:
                return &shut2;
            case 2:
                return &only1;
            default:
                changing.setExcludeFlags(n % 5 == 3 ? 4 : 0);
                return &changing;
        }
    }
};

TEST(NavWallGatherer, TheTwoTilesHaveWhatTheCasesNeed) {
    WallTestMesh h = TwoTiles();
    ASSERT_TRUE(h.ok);
    int partialBorderLinks = 0, offMeshPolys = 0;
    for (dtPolyRef ref : AllPolys(*h.mesh)) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        h.mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        offMeshPolys += poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
            const dtLink& l = tile->links[k];
            partialBorderLinks += l.side != 0xff && (l.bmin != 0 || l.bmax != 255);
        }
    }
    EXPECT_GT(partialBorderLinks, 3);
    EXPECT_EQ(offMeshPolys, 1);
    // The ramp lies over the floor it rises from, so a search reaching it from there leaves
    // it out.
    dtQueryFilter filter;
    const float under[3] = {2, 0, 3};
    const dtPolyRef floor = h.Nearest(under, filter);
    ASSERT_NE(floor, 0u);
    dtPolyRef refs[32];
    int n = 0;
    ASSERT_TRUE(dtStatusSucceed(
        h.query->findLocalNeighbourhood(floor, under, 20, &filter, refs, nullptr, &n, 32)));
    const dtPolyRef ramp = AllPolys(*h.mesh)[7];
    EXPECT_GT(n, 8);
    EXPECT_EQ(std::find(refs, refs + n, ramp), refs + n);
}

// Each polygon's walls for each filter, and cut short, as the query's own.
TEST(NavWallGatherer, WallSegmentsAreTheQuerysOwn) {
    WallTestMesh meshes[] = {PillarHall(), TwoTiles()};
    WallTestFilters filters;
    WallGatherer walls;
    int borderPieces = 0;
    for (WallTestMesh& h : meshes) {
        ASSERT_TRUE(h.ok);
        std::vector<dtPolyRef> refs = AllPolys(*h.mesh);
        refs.push_back(refs.back() ^ 0x3000);  // not there
        refs.push_back(0);
        for (int f = 0; f < 5; ++f) {
            for (int max : {18, 2, 1, 0}) {
                for (dtPolyRef ref : refs) {
                    const dtQueryFilter* filter = filters.Pick(f);
                    float a[18 * 6], b[18 * 6];
                    std::memset(a, 0, sizeof a);
                    std::memset(b, 0, sizeof b);
                    int an = -1;
                    h.query->getPolyWallSegments(ref, filter, a, nullptr, &an, max);
                    const int bn = walls.WallSegments(*h.query, ref, filter, b, max);
                    SCOPED_TRACE("polygon " + std::to_string(ref) + " filter " + std::to_string(f) +
                                 " max " + std::to_string(max));
                    ASSERT_EQ(an, bn);
                    EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
                    // Pieces of a border edge: on the two tiles every corner lies on
                    // whole metres, the ends of a piece between links do not.
                    for (int k = 0; k < an; ++k) {
                        const float z0 = a[k * 6 + 2], z1 = a[k * 6 + 5];
                        borderPieces += &h == &meshes[1] && max == 18 &&
                                        (z0 != std::floor(z0) || z1 != std::floor(z1));
                    }
                }
            }
        }
    }
    EXPECT_GT(borderPieces, 0);
}

// The search itself with lists of every size, so the small node pool and the stack run out.
TEST(NavWallGatherer, NeighbourhoodIsTheQuerysOwnWhateverTheListSize) {
    WallTestMesh meshes[] = {PillarHall(), TwoTiles()};
    WallTestFilters filters;
    WallGatherer ours;
    std::mt19937 rng(5);
    const int maxes[] = {0, 1, 2, 5, 16, 40, 64, 256};
    int manyFound = 0;
    for (int m = 0; m < 2; ++m) {
        WallTestMesh& h = meshes[m];
        ASSERT_TRUE(h.ok);
        const std::vector<dtPolyRef> all = AllPolys(*h.mesh);
        std::uniform_real_distribution<float> x(h.lo[0], h.hi[0]), z(h.lo[1], h.hi[1]);
        std::uniform_real_distribution<float> range(0.0f, 40.0f);
        std::uniform_int_distribution<std::size_t> pickPoly(0, all.size() - 1);
        for (int n = 0; n < 3000; ++n) {
            const dtQueryFilter* filter = filters.Pick(n);
            float pos[3] = {x(rng), 0, z(rng)};
            dtPolyRef start = n % 3 ? h.Nearest(pos, *filter) : all[pickPoly(rng)];
            const float r = n % 11 == 0 ? -1.0f : range(rng);
            const int max = maxes[n % 8];
            dtPolyRef a[256], b[256], ap[256], bp[256];
            int an = -1;
            h.query->findLocalNeighbourhood(start, pos, r, filter, a, ap, &an, max);
            const int bn = ours.FindLocalNeighbourhood(*h.query, start, pos, r, filter, b, bp, max);
            SCOPED_TRACE("mesh " + std::to_string(m) + " case " + std::to_string(n));
            ASSERT_EQ(an, bn);
            for (int i = 0; i < an; ++i) {
                EXPECT_EQ(a[i], b[i]) << i;
                EXPECT_EQ(ap[i], bp[i]) << i;
            }
            manyFound += an > 40;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(manyFound, 20);
    EXPECT_GT(ours.overlapTests(), 10 * ours.overlapsKept());
}

// The boundary left bit for bit as the library's update leaves it, from random places, ranges,
// start polygons and filters, one gatherer throughout.
TEST(NavWallGatherer, BoundaryIsTheLibrarysOwn) {
    WallTestMesh meshes[] = {PillarHall(), TwoTiles()};
    WallTestFilters filters;
    WallGatherer ours;
    std::mt19937 rng(9);
    int fullPolys = 0, fullSegs = 0, cleared = 0;
    for (int m = 0; m < 2; ++m) {
        WallTestMesh& h = meshes[m];
        ASSERT_TRUE(h.ok);
        const std::vector<dtPolyRef> all = AllPolys(*h.mesh);
        std::uniform_real_distribution<float> x(h.lo[0], h.hi[0]), z(h.lo[1], h.hi[1]);
        std::uniform_real_distribution<float> range(0.1f, 14.0f), y(-0.5f, 2.5f);
        std::uniform_int_distribution<std::size_t> pickPoly(0, all.size() - 1);
        dtLocalBoundary lib, mine;
        for (int n = 0; n < 4000; ++n) {
            const dtQueryFilter* filter = filters.Pick(n);
            float pos[3] = {x(rng), n % 4 == 0 ? y(rng) : 0.0f, z(rng)};
            dtPolyRef start = n % 4 ? h.Nearest(pos, *filter) : all[pickPoly(rng)];
            float r = range(rng);
            // Now and then what the library turns away: no polygon, one that is not there, a
            // place or a range that is not a number, a range below zero.
            switch (n % 53) {
                case 7:
                    start = 0;
                    break;
                case 19:
                    start ^= 0x2000;
                    break;
                case 31:
                    pos[2] = std::numeric_limits<float>::quiet_NaN();
                    break;
                case 43:
                    r = n % 2 ? -1.0f : std::numeric_limits<float>::infinity();
                    break;
                default:
                    break;
            }
            lib.update(start, pos, r, h.query.get(), filter);
            ours.Update(mine, start, pos, r, *h.query, filter);
            SCOPED_TRACE("mesh " + std::to_string(m) + " case " + std::to_string(n));
            ExpectSameBoundary(lib, mine);
            if (HasFailure()) return;
            fullPolys += PolyCount(lib) == 16;
            fullSegs += SegCount(lib) == 8;
            cleared += PolyCount(lib) == 0;
            EXPECT_EQ(lib.isValid(h.query.get(), filter), mine.isValid(h.query.get(), filter));
        }
    }
    EXPECT_GT(fullPolys, 200);
    EXPECT_GT(fullSegs, 1000);
    EXPECT_GT(cleared, 100);
}

// A full stack drops what it has no room for, and a polygon over one linked to where the search
// came from is taken.
TEST(NavWallGatherer, FullStackAndLinkedOverlapAreTheQuerysOwn) {
    WallTestMesh h = LinkedHexagons();
    ASSERT_TRUE(h.ok);
    const std::vector<dtPolyRef> all = AllPolys(*h.mesh);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kTreePolys + 3));
    dtQueryFilter filter;
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*h.mesh).getTile(0);
    auto centre = [&](int i, float* c) {
        dtVset(c, 0, 0, 0);
        const dtPoly& p = tile->polys[i];
        for (int k = 0; k < p.vertCount; ++k) dtVadd(c, c, &tile->verts[p.verts[k] * 3]);
        dtVscale(c, c, 1.0f / p.vertCount);
    };
    // What the cases rest on, in the library's own answers: the tree outgrows the stack, and R,
    // lying over P, is taken from C.
    float c[3];
    centre(0, c);
    dtPolyRef refs[256];
    int n = 0;
    h.query->findLocalNeighbourhood(all[0], c, 1000, &filter, refs, nullptr, &n, 256);
    EXPECT_GT(n, WallGatherer::kStack);
    const dtPoly& p = tile->polys[kLinkedP];
    const dtPoly& r = tile->polys[kLinkedR];
    float pv[18], rv[18];
    for (int k = 0; k < 6; ++k) {
        dtVcopy(&pv[k * 3], &tile->verts[p.verts[k] * 3]);
        dtVcopy(&rv[k * 3], &tile->verts[r.verts[k] * 3]);
    }
    EXPECT_TRUE(dtOverlapPolyPoly2D(rv, 6, pv, 6));
    centre(kLinkedC, c);
    h.query->findLocalNeighbourhood(all[kLinkedC], c, 1000, &filter, refs, nullptr, &n, 256);
    EXPECT_EQ(n, 3);
    EXPECT_NE(std::find(refs, refs + n, all[kLinkedR]), refs + n);

    WallGatherer ours;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (float radius : {0.5f, 3.0f, 1000.0f}) {
            for (int max : {16, 50, 62, 256}) {
                centre(static_cast<int>(i), c);
                dtPolyRef a[256], b[256], ap[256], bp[256];
                int an = -1;
                h.query->findLocalNeighbourhood(all[i], c, radius, &filter, a, ap, &an, max);
                const int bn =
                    ours.FindLocalNeighbourhood(*h.query, all[i], c, radius, &filter, b, bp, max);
                SCOPED_TRACE("polygon " + std::to_string(i) + " radius " + std::to_string(radius) +
                             " max " + std::to_string(max));
                ASSERT_EQ(an, bn);
                for (int k = 0; k < an; ++k) {
                    EXPECT_EQ(a[k], b[k]) << k;
                    EXPECT_EQ(ap[k], bp[k]) << k;
                }
                if (HasFailure()) return;
            }
        }
    }
}

// Kept answers belong to the mesh they were looked up on: another mesh is asked afresh.
TEST(NavWallGatherer, AnotherMeshIsLookedUpAfresh) {
    WallTestMesh first = PillarHall(), second = TwoTiles();
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(second.ok);
    dtQueryFilter filter;
    WallGatherer ours;
    std::mt19937 rng(13);
    dtLocalBoundary lib, mine;
    for (int n = 0; n < 400; ++n) {
        WallTestMesh& h = n % 2 ? second : first;
        std::uniform_real_distribution<float> x(h.lo[0], h.hi[0]), z(h.lo[1], h.hi[1]);
        const float pos[3] = {x(rng), 0, z(rng)};
        const dtPolyRef start = h.Nearest(pos, filter);
        lib.update(start, pos, 6.0f, h.query.get(), &filter);
        ours.Update(mine, start, pos, 6.0f, *h.query, &filter);
        SCOPED_TRACE("case " + std::to_string(n));
        ExpectSameBoundary(lib, mine);
        if (HasFailure()) return;
        if (n == 200) ours.Forget();
    }
}

}  // namespace
}  // namespace vk
