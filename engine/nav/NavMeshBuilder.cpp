/*
 * Turns terrain, walkable meshes and obstacles into a grid of Detour tiles. Build checks the
 * input, grows the world bounds, reduces meshes and boxes to Soup and Blocker records and puts all
 * of it into one Job. Its threads then draw tile numbers from a shared counter and call BuildTile,
 * which voxelises the sources near its tile and runs them through Recast down to a byte block. The
 * Job stays constant while threads run, and each tile writes to its own result slots, so no lock
 * is needed. Build gathers the slots in index order after joining, so the thread count doesn't
 * affect the outcome.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace Engine {

namespace {

// BuildTile sets this flag on walkable polygons and 0 on others. Detour's query filters match on
// flags, so a polygon with 0 is passed over.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxVertsPerPoly = 6;
// Detour's 32-bit polygon references leave 22 bits to split between tile and polygon index.
constexpr int kRefBits = 22;
// At 14 tile bits, 8 bits remain for polygons: 16384 tiles of at most 256 polygons. Build refuses
// grids that need more tile bits.
constexpr int kMaxTileBits = 14;

// Catches what Recast logs during one tile, so that BuildTile can add the cause to its own
// message. Each BuildTile call makes its own, so threads don't mix their errors.
class BuildContext final : public rcContext {
public:
    // Passing true turns logging on in the base class; with it off, Recast would not call doLog
    // and firstError would stay empty.
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // The first error is kept because later ones tend to be consequences of it.
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, static_cast<size_t>(len));
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Axis-aligned rectangle on the ground plane.
struct Rect {
    // The limits start inverted, so the first Add sets all four. A Rect that got no point overlaps
    // no filled one.
    float minX = std::numeric_limits<float>::max(), minZ = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxZ = std::numeric_limits<float>::lowest();
    void Add(float x, float z) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    // Touching edges count as overlap, so a source that ends exactly on a tile's bounds is still
    // taken in.
    bool Overlaps(const Rect& o) const {
        return minX <= o.maxX && maxX >= o.minX && minZ <= o.maxZ && maxZ >= o.minZ;
    }
};

// An obstacle reduced to what blocks walking: the convex outline of its footprint and its height range.
struct Blocker {
    // Holds fewer than three corners when the footprint is a point or a line; BuildTile then skips
    // the outline marking and uses just the triangles.
    std::vector<float> outline;  // x, y, z per corner; y unused.
    float minY = 0.f, maxY = 0.f;
    Rect rect;
    std::vector<float> triangles;  // Its surface, rasterised unwalkable so nothing walks on or under it.
};

// A walkable mesh with the bounds of its indexed vertices, which lets a tile skip it without
// reading its triangles. The pointer leads into the caller's input, which must stay unchanged
// during the bake.
struct Soup {
    const NavMeshTriangles* source = nullptr;
    Rect rect;
};

// What the tiles share. Build fills it before the first thread starts; from then on it is only
// read, which is why BuildTile takes it as const and copies `base` before setting tile bounds.
struct Job {
    const NavMeshBuildInput* input = nullptr;
    rcConfig base{};
    float worldMin[3] = {0, 0, 0};
    float worldMaxY = 0.f;
    float tileWorld = 0.f;
    float cosSlope = 0.f;
    // Polygons one tile may hold, from the reference bits that the tile index leaves over.
    // BuildTile fails a tile that exceeds it.
    int maxPolys = 0;
    std::vector<Blocker> blockers;
    std::vector<Soup> soups;
};

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when the three points
// lie on one line.
float Cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Monotone chain; the outline of a footprint is what Recast's convex marking needs.
std::vector<float> ConvexOutline(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Equal points are neighbours after the sort, so unique finds them all. A box standing upright
    // has eight corners but just four footprint points.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::vector<Vector2> hull;
    if (points.size() >= 3) {
        hull.resize(points.size() * 2);
        size_t k = 0;
        for (const Vector2& p : points) {
            // Popping on zero as well as on right turns drops points in the middle of a straight
            // edge.
            while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0.f)
                --k;
            hull[k++] = p;
        }
        // The second pass walks back from the last point to build the other side. Starting t at k
        // + 1 keeps it from popping the finished first side.
        for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
            const Vector2& p = points[i - 1];
            while (k >= t && Cross2(hull[k - 2], hull[k - 1], p) <= 0.f)
                --k;
            hull[k++] = p;
        }
        // The way back ends on the starting point, so the last entry is a duplicate and is cut.
        // Points on one line leave two corners here, six floats in `out`, which BuildTile treats
        // as no outline.
        hull.resize(k - 1);
    }
    std::vector<float> out;
    out.reserve(hull.size() * 3);
    for (const Vector2& p : hull) {
        out.push_back(p.x);
        out.push_back(0.f);
        out.push_back(p.y);
    }
    return out;
}

// Needs at least one corner, or the height range stays inverted, and indices that lie inside
// `corners`. Build checks both before calling. Outline, bounds and height range come from all
// corners, including those no triangle uses.
Blocker MakeBlocker(const std::vector<Vector3>& corners, const std::vector<uint32_t>& indices, float climb) {
    Blocker b;
    std::vector<Vector2> flat;
    flat.reserve(corners.size());
    b.minY = std::numeric_limits<float>::max();
    b.maxY = std::numeric_limits<float>::lowest();
    for (const Vector3& c : corners) {
        flat.emplace_back(c.x, c.z);
        b.rect.Add(c.x, c.z);
        b.minY = std::min(b.minY, c.y);
        b.maxY = std::max(b.maxY, c.y);
    }
    // Ground within a step below the obstacle's base counts as under it.
    b.minY -= climb;
    b.outline = ConvexOutline(std::move(flat));
    b.triangles.reserve(indices.size() * 3);
    for (uint32_t i : indices) {
        b.triangles.push_back(corners[i].x);
        b.triangles.push_back(corners[i].y);
        b.triangles.push_back(corners[i].z);
    }
    return b;
}

// The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is thus (+x, -y,
// +z) before rotation. BoxTriangles depends on this numbering.
std::vector<Vector3> BoxCorners(const NavMeshBox& box) {
    std::vector<Vector3> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                            (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                            (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
        corners.push_back(box.center + box.rotation * local);
    }
    return corners;
}

// Two triangles for each of the six faces, in BoxCorners numbering: the first six indices use
// corners 0 to 3 and form the -z face. Change the two functions together.
const std::vector<uint32_t>& BoxTriangles() {
    static const std::vector<uint32_t> tris = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return tris;
}

// Recast's own test only accepts one winding; sources come from anywhere, so both count.
void MarkBySlope(const float* verts, const int* tris, int count, float cosSlope, unsigned char* areas) {
    for (int t = 0; t < count; ++t) {
        const float* a = verts + tris[t * 3] * 3;
        const float* b = verts + tris[t * 3 + 1] * 3;
        const float* c = verts + tris[t * 3 + 2] * 3;
        const Vector3 e0(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        const Vector3 e1(c[0] - a[0], c[1] - a[1], c[2] - a[2]);
        const Vector3 n = glm::cross(e0, e1);
        const float len = glm::length(n);
        // The normal's vertical share is the cosine of the slope. With a 45 degree limit, about
        // 0.707, a 30 degree face gives 0.866 and passes, while a 60 degree face gives 0.5 and
        // does not. Triangles without area have no normal and become unwalkable, which also avoids
        // a division by zero.
        areas[t] = (len > 0.f && std::abs(n.y) / len >= cosSlope) ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }
}

// Ground whose three corners lie under the water line is lake bed: nothing walks there.
void MarkUnderWater(const float* verts, const int* tris, int count, float waterLevel, unsigned char* areas) {
    for (int t = 0; t < count; ++t) {
        if (verts[tris[t * 3] * 3 + 1] < waterLevel && verts[tris[t * 3 + 1] * 3 + 1] < waterLevel &&
            verts[tris[t * 3 + 2] * 3 + 1] < waterLevel)
            areas[t] = RC_NULL_AREA;
    }
}

// Rasterises the part of a height field that lies under `area`, by turning a window of samples
// into a small triangle grid. Build has made sure there are at least two samples per side, so the
// spacing below never divides by zero.
bool RasterizeTerrain(BuildContext& ctx, const NavMeshTerrainSource& terrain, const Job& job,
                      const Rect& area, rcHeightfield& solid) {
    const TerrainData& data = *terrain.data;
    const int res = data.heightmapResolution();
    const Vector3 size = data.size();
    const float dx = size.x / static_cast<float>(res - 1);
    const float dz = size.z / static_cast<float>(res - 1);
    const auto clampIndex = [res](float v) { return std::clamp(static_cast<int>(v), 0, res - 1); };
    // Rounding outwards takes in the samples around the area. With the origin at 0 and samples 4 m
    // apart, an area from 10 to 19 gives 2.5 and 4.75, so samples 2 to 5 and three quads.
    const int i0 = clampIndex(std::floor((area.minX - terrain.origin.x) / dx));
    const int i1 = clampIndex(std::ceil((area.maxX - terrain.origin.x) / dx));
    const int j0 = clampIndex(std::floor((area.minZ - terrain.origin.z) / dz));
    const int j1 = clampIndex(std::ceil((area.maxZ - terrain.origin.z) / dz));
    // Clamping puts both ends on the same border sample when the terrain lies wholly to one side
    // of the area. That is no failure: there is just nothing to add.
    if (i1 <= i0 || j1 <= j0)
        return true;

    const int nx = i1 - i0 + 1, nz = j1 - j0 + 1;
    std::vector<float> verts(static_cast<size_t>(nx * nz * 3));
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            float* v = &verts[static_cast<size_t>((j * nx + i) * 3)];
            v[0] = terrain.origin.x + static_cast<float>(i0 + i) * dx;
            // Height samples are fractions of size.y, so they are scaled before the origin is
            // added. Build computes the world bounds the same way.
            v[1] = terrain.origin.y + data.GetHeight(i0 + i, j0 + j) * size.y;
            v[2] = terrain.origin.z + static_cast<float>(j0 + j) * dz;
        }
    }
    const int triCount = (nx - 1) * (nz - 1) * 2;
    std::vector<int> tris(static_cast<size_t>(triCount * 3));
    int* t = tris.data();
    for (int j = 0; j + 1 < nz; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            // a and c are neighbours along x, b and d lie one row further along z. The quad is
            // split along the diagonal from b to c.
            const int a = j * nx + i, b = (j + 1) * nx + i, c = a + 1, d = b + 1;
            *t++ = a, *t++ = b, *t++ = c;
            *t++ = c, *t++ = b, *t++ = d;
        }
    }
    std::vector<unsigned char> areas(static_cast<size_t>(triCount));
    MarkBySlope(verts.data(), tris.data(), triCount, job.cosSlope, areas.data());
    MarkUnderWater(verts.data(), tris.data(), triCount, job.input->settings.waterLevel, areas.data());
    // The climb is passed as the merge threshold: where spans merge and their tops are this close,
    // the walkable area wins over the unwalkable one.
    return rcRasterizeTriangles(&ctx, verts.data(), nx * nz, tris.data(), areas.data(), triCount, solid,
                                job.base.walkableClimb);
}

// Copies out the triangles whose bounds touch the area, nine floats each, so a large mesh costs a
// tile only what lies near it. The water line is not applied here, so a submerged walkable mesh
// stays walkable.
bool RasterizeSoup(BuildContext& ctx, const NavMeshTriangles& soup, const Job& job, const Rect& area,
                   rcHeightfield& solid) {
    std::vector<float> verts;
    const size_t count = soup.indices.size() / 3;
    for (size_t t = 0; t < count; ++t) {
        Rect r;
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = soup.vertices[soup.indices[t * 3 + static_cast<size_t>(k)]];
            r.Add(v.x, v.z);
        }
        if (!r.Overlaps(area))
            continue;
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = soup.vertices[soup.indices[t * 3 + static_cast<size_t>(k)]];
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
    }
    const int n = static_cast<int>(verts.size() / 9);
    if (n == 0)
        return true;
    // The vertices are already in triangle order, so the indices simply count up. MarkBySlope
    // needs them; the rasteriser overload used below does not.
    std::vector<int> tris(static_cast<size_t>(n * 3));
    for (int i = 0; i < n * 3; ++i)
        tris[static_cast<size_t>(i)] = i;
    std::vector<unsigned char> areas(static_cast<size_t>(n));
    MarkBySlope(verts.data(), tris.data(), n, job.cosSlope, areas.data());
    return rcRasterizeTriangles(&ctx, verts.data(), areas.data(), n, solid, job.base.walkableClimb);
}

// One tile through the whole Recast pipeline; an empty `out` means nothing walkable there.
bool BuildTile(const Job& job, int tx, int tz, std::vector<uint8_t>& out, std::string& error) {
    BuildContext ctx;
    rcConfig cfg = job.base;
    // The voxel grid reaches borderSize cells past the tile on each side, so erosion and regions
    // near the edge see the neighbouring ground. With 64 cells of 0.5 m and a border of 4, tile
    // (1, 0) spans x from 30 to 66 m past worldMin: 36 m, or the 72 cells in cfg.width.
    cfg.bmin[0] = job.worldMin[0] + static_cast<float>(tx) * job.tileWorld -
                  static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = job.worldMin[1];
    cfg.bmin[2] = job.worldMin[2] + static_cast<float>(tz) * job.tileWorld -
                  static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = job.worldMin[0] + static_cast<float>(tx + 1) * job.tileWorld +
                  static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = job.worldMaxY;
    cfg.bmax[2] = job.worldMin[2] + static_cast<float>(tz + 1) * job.tileWorld +
                  static_cast<float>(cfg.borderSize) * cfg.cs;
    Rect area;
    area.Add(cfg.bmin[0], cfg.bmin[2]);
    area.Add(cfg.bmax[0], cfg.bmax[2]);

    // Build ignores BuildTile's return value and looks for a non-empty error string, so a failing
    // step has to go through here to be noticed.
    const auto fail = [&](const char* step) {
        error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): " + step +
                (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
        return false;
    };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("out of memory for the voxel grid");
    }
    for (const NavMeshTerrainSource& terrain : job.input->terrains) {
        if (!RasterizeTerrain(ctx, terrain, job, area, *solid))
            return fail("terrain rasterisation failed");
    }
    for (const Soup& soup : job.soups) {
        if (soup.rect.Overlaps(area) && !RasterizeSoup(ctx, *soup.source, job, area, *solid)) {
            return fail("walkable mesh rasterisation failed");
        }
    }
    for (const Blocker& b : job.blockers) {
        if (!b.rect.Overlaps(area) || b.triangles.empty())
            continue;
        const int n = static_cast<int>(b.triangles.size() / 9);
        std::vector<unsigned char> areas(static_cast<size_t>(n), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, b.triangles.data(), areas.data(), n, *solid, cfg.walkableClimb)) {
            return fail("obstacle rasterisation failed");
        }
    }

    // The order matters: the first filter can make spans walkable, where a low step sits on
    // walkable ground, and the next two remove spans at ledges or with too little headroom. Run
    // last, it could bring back what they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("compact heightfield failed");
    }
    // The compact form has replaced the solid voxels. Freeing them now lowers the peak memory,
    // which counts once per worker.
    solid.reset();
    // Returning true with `out` empty marks a tile without ground; Build leaves it out of the mesh
    // and reports no error.
    if (chf->spanCount == 0)
        return true;

    // Blocked before erosion, so the agent radius is kept around obstacles too.
    for (const Blocker& b : job.blockers) {
        // Nine floats are three corners, the least that encloses an area.
        if (!b.rect.Overlaps(area) || b.outline.size() < 9)
            continue;
        rcMarkConvexPolyArea(&ctx, b.outline.data(), static_cast<int>(b.outline.size() / 3), b.minY, b.maxY,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("erosion failed");
    // Layer partitioning: near watershed quality on open terrain at two thirds of the bake time.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
        return fail("regions failed");
    }

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return fail("contours failed");
    }
    if (cset->nconts == 0)
        return true;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("polygon mesh failed");
    if (pmesh->npolys == 0)
        return true;
    // Polygon indices beyond this limit would not fit into the reference bits left for them.
    if (pmesh->npolys > job.maxPolys)
        return fail("too many polygons in one tile; lower tileSize");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return fail("detail mesh failed");
    }
    // The detail mesh samples its heights from the compact heightfield, so that can't be freed any
    // earlier.
    chf.reset();
    cset.reset();

    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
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
    // These three are in metres, unlike the voxel counts of the same names in cfg.
    params.walkableHeight = job.input->settings.agentHeight;
    params.walkableRadius = job.input->settings.agentRadius;
    params.walkableClimb = job.input->settings.agentClimb;
    params.tileX = tx;
    // Detour lays its tile grid out in x and y; its y is the world's z here.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast takes the border off again when it builds contours, so these are the bounds of the
    // tile itself and not the wider ones in cfg.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour stores vertex indices in 16 bits and would refuse such a tile; checking first gives a
    // message that says what to change.
    if (pmesh->nverts >= 0xffff)
        return fail("too many vertices in one tile; lower tileSize");

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail("Detour tile creation failed");
    // Detour allocated the block, so it is copied into the vector and returned through dtFree, not
    // delete.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

// Smallest number of bits that can number v things: 1 gives 0, 4 gives 2, 5 gives 3. Build caps v
// at 2^30 so the shift stays within an unsigned.
int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

}  // namespace

// The tests are written as negated comparisons because a NaN fails every comparison and is thus
// rejected too. The first problem found is the one returned.
std::string NavMeshBuilder::Validate(const NavMeshBuildSettings& s) {
    if (!(s.agentRadius >= 0.f))
        return "agentRadius must be >= 0 (is " + std::to_string(s.agentRadius) + ")";
    if (!(s.agentHeight > 0.f))
        return "agentHeight must be > 0 (is " + std::to_string(s.agentHeight) + ")";
    if (!(s.agentClimb >= 0.f))
        return "agentClimb must be >= 0 (is " + std::to_string(s.agentClimb) + ")";
    if (!(s.agentSlope >= 0.f && s.agentSlope < 90.f)) {
        return "agentSlope must be in [0, 90) degrees (is " + std::to_string(s.agentSlope) + ")";
    }
    if (!(s.cellSize > 0.f))
        return "cellSize must be > 0 (is " + std::to_string(s.cellSize) + ")";
    if (!(s.cellHeight > 0.f))
        return "cellHeight must be > 0 (is " + std::to_string(s.cellHeight) + ")";
    if (s.tileSize < 16 || s.tileSize > 1024)
        return "tileSize must be in 16..1024 (is " + std::to_string(s.tileSize) + ")";
    if (!(s.minRegionArea >= 0.f))
        return "minRegionArea must be >= 0";
    if (!(s.detailSampleDistance >= 0.f))
        return "detailSampleDistance must be >= 0";
    if (!(s.detailMaxError >= 0.f))
        return "detailMaxError must be >= 0";
    return {};
}

bool NavMeshBuilder::Build(const NavMeshBuildInput& input, NavMeshData& out, std::string& error,
                           int workers) {
    const NavMeshBuildSettings& s = input.settings;
    if (std::string bad = Validate(s); !bad.empty()) {
        error = bad;
        return false;
    }

    Job job;
    job.input = &input;
    // Starts inverted, so lo.x stays above hi.x until something walkable is added; the emptiness
    // test further down relies on that.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const auto grow = [&](const Vector3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (size_t i = 0; i < input.terrains.size(); ++i) {
        const NavMeshTerrainSource& t = input.terrains[i];
        if (!t.data || t.data->heightmapResolution() < 2) {
            error = "terrain " + std::to_string(i) + " has no height samples";
            return false;
        }
        const Vector3 size = t.data->size();
        if (!(size.x > 0.f && size.z > 0.f && size.y >= 0.f)) {
            error = "terrain " + std::to_string(i) + " has an empty size";
            return false;
        }
        // Starting from the opposite ends of the 0 to 1 range lets the samples pull both in: flat
        // ground at 0.3 ends with 0.3 twice.
        float hmin = 1.f, hmax = 0.f;
        for (float h : t.data->heights()) {
            hmin = std::min(hmin, h);
            hmax = std::max(hmax, h);
        }
        grow(t.origin + Vector3(0.f, hmin * size.y, 0.f));
        grow(t.origin + Vector3(size.x, hmax * size.y, size.z));
    }
    // Has to pass before anything indexes the vertices, as neither MakeBlocker nor RasterizeSoup
    // checks again. An empty index list passes.
    const auto checkTriangles = [&](const NavMeshTriangles& t, const char* kind, size_t i) {
        if (t.indices.size() % 3 != 0) {
            error = std::string(kind) + " " + std::to_string(i) + ": index count is not a multiple of 3";
            return false;
        }
        for (uint32_t idx : t.indices) {
            if (idx >= t.vertices.size()) {
                error = std::string(kind) + " " + std::to_string(i) + ": index " + std::to_string(idx) +
                        " past the last vertex";
                return false;
            }
        }
        return true;
    };
    for (size_t i = 0; i < input.walkable.size(); ++i) {
        const NavMeshTriangles& w = input.walkable[i];
        if (!checkTriangles(w, "walkable mesh", i))
            return false;
        if (w.indices.empty())
            continue;
        Soup soup;
        soup.source = &w;
        // Going through the indices keeps vertices that no triangle uses from widening the world.
        for (uint32_t idx : w.indices) {
            grow(w.vertices[idx]);
            soup.rect.Add(w.vertices[idx].x, w.vertices[idx].z);
        }
        job.soups.push_back(soup);
    }
    // Tested before obstacles are read, since obstacles alone give nothing to walk on. They never
    // widen the grid in x or z.
    if (!(lo.x <= hi.x)) {
        error = "nothing walkable to bake (no terrain and no walkable meshes)";
        return false;
    }
    for (size_t i = 0; i < input.obstacleMeshes.size(); ++i) {
        const NavMeshTriangles& m = input.obstacleMeshes[i];
        if (!checkTriangles(m, "obstacle mesh", i))
            return false;
        // A mesh with vertices but no triangles is kept: its outline can still block.
        if (!m.vertices.empty())
            job.blockers.push_back(MakeBlocker(m.vertices, m.indices, s.agentClimb));
    }
    for (size_t i = 0; i < input.obstacleBoxes.size(); ++i) {
        const NavMeshBox& b = input.obstacleBoxes[i];
        if (!(b.halfExtents.x >= 0.f && b.halfExtents.y >= 0.f && b.halfExtents.z >= 0.f)) {
            error = "obstacle box " + std::to_string(i) + " has a negative half extent";
            return false;
        }
        job.blockers.push_back(MakeBlocker(BoxCorners(b), BoxTriangles(), s.agentClimb));
    }
    // Walls standing on the ground must fit into the voxel column above it.
    for (const Blocker& b : job.blockers) {
        // The braces follow the field order of Rect: minX, minZ, maxX, maxZ.
        if (b.rect.Overlaps(Rect{lo.x, lo.z, hi.x, hi.z}))
            hi.y = std::max(hi.y, b.maxY);
    }
    // The voxel grid starts just above a multiple of cellHeight, so floors at round heights fall
    // just under a voxel top instead of just over it: the mesh then lies on them, not a voxel above.
    lo.y = (std::floor(lo.y / s.cellHeight) - 1.f) * s.cellHeight + 0.02f * s.cellHeight;
    hi.y += s.agentHeight;
    // Recast packs span heights into a few bits, so a tall world needs coarser vertical voxels.
    if ((hi.y - lo.y) / s.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        error = "height range " + std::to_string(hi.y - lo.y) + " m is too tall for cellHeight " +
                std::to_string(s.cellHeight);
        return false;
    }

    job.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    // A partly filled last tile counts as a whole one: 100 m with 32 m tiles gives 4. The lower
    // bound of 1 covers sources with no extent along an axis.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / job.tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / job.tileWorld)));
    // Multiplied in 64 bits because the product of two large counts could overflow an int. Once
    // the bit check below passes, there are at most 16384 tiles and plain int is enough.
    const long long tileCount = static_cast<long long>(tilesX) * tilesZ;
    const int tileBits = CeilLog2(static_cast<unsigned>(std::min<long long>(tileCount, 1ll << 30)));
    if (tileBits > kMaxTileBits) {
        error = std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
                " tiles are too many to address; raise tileSize or cellSize";
        return false;
    }
    job.worldMin[0] = lo.x;
    job.worldMin[1] = lo.y;
    job.worldMin[2] = lo.z;
    job.worldMaxY = hi.y;
    job.cosSlope = std::cos(s.agentSlope * 3.14159265358979f / 180.f);

    rcConfig& cfg = job.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding favours the stricter result. With 0.2 m voxels, a height of 1.7 m becomes 9 voxels
    // and a climb of 0.5 m becomes 2; with 0.5 m cells, a radius of 0.6 m becomes 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts regions in cells: 4 square metres at 0.5 m cells are 16.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Erosion eats walkableRadius cells in from the grid's edge; the border must be wider than
    // that so the tile proper is not affected.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Spacing finer than about a cell has no extra heights to find, so it turns sampling off: with
    // 0.5 m cells, 0.4 is below 0.45 and becomes 0.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailMaxError;

    NavMeshData baked;
    baked.origin = lo;
    baked.tileWorldSize = job.tileWorld;
    // Both limits are powers of two that share the 22 bits: 12 tiles need 4 bits, giving 16 tile
    // slots and 262144 polygons per tile.
    baked.maxTiles = 1 << tileBits;
    baked.maxPolysPerTile = 1 << (kRefBits - tileBits);
    job.maxPolys = baked.maxPolysPerTile;
    baked.settings = s;
    baked.sourceHash = input.Hash();
    // Tiles are independent; each worker takes the next unbaked one and files it under its own index.
    const int count = tilesX * tilesZ;
    // Sized in full before the threads start, so no slot moves while a worker writes to it.
    std::vector<std::vector<uint8_t>> bytes(static_cast<size_t>(count));
    std::vector<std::string> errors(static_cast<size_t>(count));
    std::atomic<int> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to one worker. Indices run along x first: with 4
        // tiles in x, index 6 is tile (2, 1).
        for (int i = next++; i < count; i = next++) {
            BuildTile(job, i % tilesX, i / tilesX, bytes[static_cast<size_t>(i)],
                      errors[static_cast<size_t>(i)]);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    if (workers <= 0)
        workers = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    workers = std::min(workers, count);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works as well.
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must end before the results are
    // read or the function returns.
    for (std::thread& t : threads)
        t.join();
    // Going by index makes the tile order, and which of several errors is reported, independent of
    // thread timing.
    for (int i = 0; i < count; ++i) {
        if (!errors[static_cast<size_t>(i)].empty()) {
            error = errors[static_cast<size_t>(i)];
            return false;
        }
        if (bytes[static_cast<size_t>(i)].empty())
            continue;
        baked.tiles.push_back({i % tilesX, i / tilesX, std::move(bytes[static_cast<size_t>(i)])});
    }
    if (baked.tiles.empty()) {
        error = "no walkable area left after the bake (slopes, obstacles or agent size remove all of it)";
        return false;
    }
    out = std::move(baked);
    return true;
}

}  // namespace Engine
