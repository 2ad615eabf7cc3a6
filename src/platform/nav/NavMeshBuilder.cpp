/*
 * Turns world-space triangles into navigation tiles with Recast and packs them for Detour.
 * sceneGeometry() gathers colliders without a rigidbody as boxes, buildTiles() checks the input,
 * lays a grid of square tiles over it and runs buildTile() on each, and build() hands the result
 * to a NavMeshData. A tile without walkable ground is left out, while a failed one ends the whole
 * build. The two are told apart by the text in error, so error has to be empty when a build
 * starts.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

// Recast's structures freed on scope exit.
struct Hf {
    rcHeightfield* p = rcAllocHeightfield();
    ~Hf() { rcFreeHeightField(p); }
};
struct Chf {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~Chf() { rcFreeCompactHeightfield(p); }
};
struct Cset {
    rcContourSet* p = rcAllocContourSet();
    ~Cset() { rcFreeContourSet(p); }
};
struct Pmesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~Pmesh() { rcFreePolyMesh(p); }
};
struct Dmesh {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~Dmesh() { rcFreePolyMeshDetail(p); }
};

unsigned nextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The logarithm rounded down: 8 and 9 both give 3. On a result of nextPow2(), which turns 5 into
// 8, it is exact.
unsigned ilog2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

// What the tiles of one build have in common. The referenced objects must outlive the job, and the
// walkable sizes and the border are in cells, not metres.
struct TileJob {
    const NavGeometry& geo;
    const NavBuildSettings& s;
    const std::vector<float>& triBounds;  // xmin, zmin, xmax, zmax per triangle
    float bmin[3], bmax[3];
    int walkableHeight, walkableClimb, walkableRadius, border;
};

// One tile through the Recast pipeline; empty when nothing walkable lies in it.
std::vector<unsigned char> buildTile(rcContext& ctx, const TileJob& j, int tx, int ty,
                                     float tileWorld, std::string& error) {
    const NavBuildSettings& s = j.s;
    float tbmin[3] = {j.bmin[0] + tx * tileWorld, j.bmin[1], j.bmin[2] + ty * tileWorld};
    float tbmax[3] = {j.bmin[0] + (tx + 1) * tileWorld, j.bmax[1],
                      j.bmin[2] + (ty + 1) * tileWorld};
    // Each tile is built with a margin of its neighbours' ground, so that erosion and region edges
    // agree on both sides of a seam. With a radius of 0.5 and cells of 0.3 the border is 2 + 3 = 5
    // cells, the pad 1.5 and the grid side 128 + 10 = 138 cells.
    float pad = float(j.border) * s.cellSize;
    float cbmin[3] = {tbmin[0] - pad, tbmin[1], tbmin[2] - pad};
    float cbmax[3] = {tbmax[0] + pad, tbmax[1], tbmax[2] + pad};
    int size = s.tileSize + j.border * 2;

    std::vector<int> tris;
    for (int t = 0; t < j.geo.triangleCount(); ++t) {
        const float* b = &j.triBounds[size_t(t) * 4];
        if (b[2] < cbmin[0] || b[0] > cbmax[0] || b[3] < cbmin[2] || b[1] > cbmax[2]) continue;
        tris.insert(tris.end(), {j.geo.tris[size_t(t) * 3], j.geo.tris[size_t(t) * 3 + 1],
                                 j.geo.tris[size_t(t) * 3 + 2]});
    }
    int nt = int(tris.size() / 3);
    // error stays empty here, so the caller takes this as a tile with nothing in it.
    if (nt == 0) return {};

    Hf hf;
    if (!rcCreateHeightfield(&ctx, *hf.p, size, size, cbmin, cbmax, s.cellSize, s.cellHeight)) {
        error = "out of memory for the height field";
        return {};
    }
    // Recast sets only the triangles flat enough to walk on, judged by their upward normal, so the
    // rest must start at zero.
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, j.geo.verts.data(), j.geo.vertexCount(),
                            tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, j.geo.verts.data(), j.geo.vertexCount(), tris.data(),
                              areas.data(), nt, *hf.p, j.walkableClimb)) {
        error = "could not rasterise the geometry";
        return {};
    }
    // Runs before the ledge filter, because it can make spans walkable that the ledge filter then
    // has to rule out.
    rcFilterLowHangingWalkableObstacles(&ctx, j.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, j.walkableHeight, j.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, j.walkableHeight, *hf.p);

    Chf chf;
    if (!rcBuildCompactHeightfield(&ctx, j.walkableHeight, j.walkableClimb, *hf.p, *chf.p)) {
        error = "could not compact the height field";
        return {};
    }
    // Floors inside solids are no floor; a solid's own top stays walkable.
    std::vector<float> poly;
    for (const auto& solid : j.geo.solids) {
        if (solid.footprint.size() < 3) continue;
        glm::vec2 lo = solid.footprint[0], hi = lo;
        for (const glm::vec2& v : solid.footprint) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        if (hi.x < cbmin[0] || lo.x > cbmax[0] || hi.y < cbmin[2] || lo.y > cbmax[2]) continue;
        poly.clear();
        for (const glm::vec2& v : solid.footprint) poly.insert(poly.end(), {v.x, 0.0f, v.y});
        // The range stops half a cell below the top. For a box from 0 to 3 with cells 0.2 high it
        // runs from -0.2 to 2.9, which takes out a floor at 0 but keeps the roof at 3.
        rcMarkConvexPolyArea(&ctx, poly.data(), int(solid.footprint.size()),
                             solid.minY - s.cellHeight, solid.maxY - 0.5f * s.cellHeight,
                             RC_NULL_AREA, *chf.p);
    }
    // Erosion follows the marking of solids, so the agent's radius is kept clear of their sides as
    // well. The region settings are lengths in cells and Recast wants areas, so 8 becomes 64
    // cells.
    if (!rcErodeWalkableArea(&ctx, j.walkableRadius, *chf.p) ||
        !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, j.border, int(s.regionMinSize * s.regionMinSize),
                        int(s.regionMergeSize * s.regionMergeSize))) {
        error = "could not build walkable regions";
        return {};
    }
    Cset cset;
    if (!rcBuildContours(&ctx, *chf.p, s.edgeMaxError, int(s.edgeMaxLength / s.cellSize),
                         *cset.p)) {
        error = "could not trace region outlines";
        return {};
    }
    if (cset.p->nconts == 0) return {};
    Pmesh pm;
    Dmesh dm;
    if (!rcBuildPolyMesh(&ctx, *cset.p, DT_VERTS_PER_POLYGON, *pm.p)) {
        error = "could not build polygons";
        return {};
    }
    // Zero turns the sampling off; otherwise cells become world units, so 6 cells of 0.3 give 1.8.
    float sampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    if (!rcBuildPolyMeshDetail(&ctx, *pm.p, *chf.p, sampleDist,
                               s.cellHeight * s.detailSampleMaxError, *dm.p)) {
        error = "could not build the height detail";
        return {};
    }
    if (pm.p->npolys == 0) return {};
    // Vertex indices are 16 bits wide and 0xffff marks an empty polygon corner.
    if (pm.p->nverts >= 0xffff) {
        error = "a tile has too many vertices; use a smaller tile size";
        return {};
    }
    // Detour's standard filter passes a polygon only if the two share a flag, so one with flags 0
    // is never walked on.
    for (int i = 0; i < pm.p->npolys; ++i)
        pm.p->flags[i] = pm.p->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p;
    // Zeroes the fields not set below, such as the off-mesh connections, so Detour finds none.
    std::memset(&p, 0, sizeof p);
    p.verts = pm.p->verts;
    p.vertCount = pm.p->nverts;
    p.polys = pm.p->polys;
    p.polyAreas = pm.p->areas;
    p.polyFlags = pm.p->flags;
    p.polyCount = pm.p->npolys;
    p.nvp = pm.p->nvp;
    p.detailMeshes = dm.p->meshes;
    p.detailVerts = dm.p->verts;
    p.detailVertsCount = dm.p->nverts;
    p.detailTris = dm.p->tris;
    p.detailTriCount = dm.p->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // These bounds are the tile's own: Recast took the border off when it traced the contours.
    rcVcopy(p.bmin, pm.p->bmin);
    rcVcopy(p.bmax, pm.p->bmax);
    p.cs = s.cellSize;
    p.ch = s.cellHeight;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        error = "could not pack a navigation tile";
        return {};
    }
    // Copied out because the buffer comes from Detour's allocator and has to go back through
    // dtFree().
    std::vector<unsigned char> out(data, data + dataSize);
    dtFree(data);
    return out;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::build(const NavGeometry& geo,
                                                   const NavBuildSettings& s, std::string& error) {
    dtNavMeshParams params;
    std::vector<std::vector<unsigned char>> tiles;
    if (!buildTiles(geo, s, params, tiles, error)) return nullptr;
    auto nav = std::make_unique<NavMeshData>();
    if (!nav->init(params, std::move(tiles), error)) return nullptr;
    return nav;
}

bool NavMeshBuilder::buildTiles(const NavGeometry& geo, const NavBuildSettings& s,
                                dtNavMeshParams& params,
                                std::vector<std::vector<unsigned char>>& tiles,
                                std::string& error) {
    tiles.clear();
    if (geo.triangleCount() == 0) {
        error = "no geometry to build a navigation mesh from";
        return false;
    }
    if (std::string why = s.outOfRange(); !why.empty()) {
        error = "navigation build settings: " + why;
        return false;
    }
    std::vector<float> bounds(size_t(geo.triangleCount()) * 4);
    for (int t = 0; t < geo.triangleCount(); ++t) {
        float* b = &bounds[size_t(t) * 4];
        b[0] = b[1] = 1e30f;
        b[2] = b[3] = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &geo.verts[size_t(geo.tris[size_t(t) * 3 + k]) * 3];
            b[0] = std::min(b[0], v[0]);
            b[1] = std::min(b[1], v[2]);
            b[2] = std::max(b[2], v[0]);
            b[3] = std::max(b[3], v[2]);
        }
    }
    TileJob job{geo, s, bounds, {}, {}, 0, 0, 0, 0};
    rcCalcBounds(geo.verts.data(), geo.vertexCount(), job.bmin, job.bmax);
    job.bmax[1] += s.agentHeight;  // room to stand on the highest surface
    // Height and radius round up and climb rounds down, so whole cells do not grant more than the
    // agent can do. The defaults give 2.0 / 0.2 = 10, 0.4 / 0.2 = 2, and 0.5 / 0.3 rounded up to
    // 2.
    job.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    job.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    job.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    job.border = job.walkableRadius + 3;

    // Tiles counted in doubles first: a wide area in fine cells overflows an int.
    constexpr double kMaxTiles = 1u << 14;
    const double tileWorld = double(s.tileSize) * s.cellSize;
    const double tilesX = std::ceil((double(job.bmax[0]) - job.bmin[0]) / tileWorld),
                 tilesZ = std::ceil((double(job.bmax[2]) - job.bmin[2]) / tileWorld);
    // The negated test also refuses a count that is not a number, which a plain > would let
    // through.
    if (!(tilesX * tilesZ <= kMaxTiles)) {
        error = "the area needs too many tiles; use a larger tile or cell size";
        return false;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(job.bmin, job.bmax, s.cellSize, &gw, &gh);
    // Rounds up, so a part-filled last tile still counts: 300 cells at 128 to a tile give 3.
    int tw = (gw + s.tileSize - 1) / s.tileSize, th = (gh + s.tileSize - 1) / s.tileSize;
    // Tile and polygon numbers share 22 bits of a 32-bit polygon id, as Detour needs at least 10
    // for its salt. A grid of 3 by 2 tiles rounds up to 8, which takes 3 bits and leaves 19, or
    // 524288 polygons a tile.
    unsigned tileBits = std::min(ilog2(nextPow2(unsigned(tw * th))), 14u);
    unsigned polyBits = 22 - tileBits;

    rcVcopy(params.orig, job.bmin);
    params.tileWidth = float(tileWorld);
    params.tileHeight = float(tileWorld);
    params.maxTiles = int(1u << tileBits);
    params.maxPolys = int(1u << polyBits);
    if (tw * th > params.maxTiles) {
        error = "the area needs too many tiles; use a larger tile or cell size";
        return false;
    }

    rcContext ctx(false);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            auto tile = buildTile(ctx, job, tx, ty, float(tileWorld), error);
            if (!error.empty()) {
                error = "navigation tile " + std::to_string(tx) + "," + std::to_string(ty) + ": " +
                        error;
                tiles.clear();
                return false;
            }
            if (!tile.empty()) tiles.push_back(std::move(tile));
        }
    if (tiles.empty()) {
        error = "nothing walkable in the geometry";
        return false;
    }
    return true;
}

NavGeometry NavMeshBuilder::sceneGeometry(int layerMask) {
    NavGeometry g;
    engine().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        int layer = o.layer();
        // The range check comes first, as shifting by a negative number or by 32 and more is
        // undefined. Layer 3 tests the bit of value 8.
        if (layer < 0 || layer >= 32 || !(layerMask & (1 << layer))) return;
        for (auto& c : o.components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (!col || !col->alive() || !col->enabled() || col->isTrigger()) continue;
            if (col->attachedRigidbody()) continue;  // moving things are not ground
            const Transform& t = col->transform();
            glm::quat r = t.rotation();
            // Extents need a positive scale, while the centre below keeps the sign, so a mirrored
            // object's box lands on the mirrored side.
            glm::vec3 scale = glm::abs(t.lossyScale());
            glm::vec3 center = t.position() + r * (col->center() * t.lossyScale());
            // Round shapes stand in as their boxes: obstacles, not floors.
            g.addBox(center, col->localHalfExtents(scale), r);
        }
    });
    return g;
}

}  // namespace ct
