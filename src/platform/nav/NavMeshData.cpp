/*
 * Holds a Detour navigation mesh, turns it into a checksummed byte format and back, and answers
 * position and path queries on it. Loading runs from load through fromBytes, which checks header,
 * checksum and lengths, to init, which checks each tile before Detour links it. The searches are
 * valid only after init has returned true, since they use mesh_ and query_ directly. They all go
 * through nearestPoly, which remembers answers, and findPath adds scratch buffers. These const
 * methods therefore write shared state, so two threads must not search one object at the same
 * time.
 */
#include "platform/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/FileRead.h"
#include "platform/nav/NavBuildSettings.h"

namespace ct {

namespace {

constexpr char kMagic[8] = {'C', 'T', 'N', 'A', 'V', 'M', 'S', 'H'};
// fromBytes accepts exactly this number, so raising it after a layout change makes files saved
// earlier unloadable until they are baked again.
constexpr uint32_t kVersion = 1;
// Comes to 52 bytes: magic, version, count, five floats, two limits and the checksum. fromBytes
// reads at fixed offsets that must add up to the same total, and the checksum must stay last
// because seal finds it by counting back from here.
constexpr size_t kHeaderSize = 8 + 4 + 4 + 5 * 4 + 2 * 4 + 8;

uint64_t fnv1a(const unsigned char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
    // Copying bytes avoids any alignment demand on the position in the buffer. The value goes out
    // in the machine's own byte order.
    size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &v, sizeof(T));
}

template <class T>
T get(const unsigned char* p) {
    // A tile of odd length leaves the next length field unaligned, so the value is copied out and
    // not read through a cast pointer.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Rounds up to a multiple of four, as Detour pads each section of a tile: 5 becomes 8 and 8 stays
// 8.
int align4(int x) { return (x + 3) & ~3; }

// slotOf masks with this number minus one, which reaches every slot only for a power of two.
constexpr size_t kNearestSlots = 2048;  // a power of two

size_t slotOf(const float (&q)[6]) {
    // Hashes the bit patterns of the floats. 0.0 and -0.0 compare equal yet hash apart, which
    // costs at most a repeated search and never gives a wrong answer.
    uint32_t w[6];
    std::memcpy(w, q, sizeof w);
    uint32_t h = w[0] * 0x9E3779B1u ^ w[1] * 0x85EBCA77u ^ w[2] * 0xC2B2AE3Du ^ w[3] * 0x27D4EB2Fu ^
                 w[4] * 0x165667B1u ^ w[5] * 0xD3A2646Du;
    return size_t(h ^ (h >> 15) ^ (h >> 23)) & (kNearestSlots - 1);
}

// Checks a tile's counts and indices against its size, so a damaged file is an
// error and never a read past the end inside Detour.
std::string checkTile(const unsigned char* data, size_t size, int maxPolys) {
    if (size < sizeof(dtMeshHeader)) return "tile data shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "tile data is not a Detour tile";
    if (h.version != DT_NAVMESH_VERSION)
        return "tile data has Detour version " + std::to_string(h.version);
    // The cap of 2^24 comes before any multiplication, so the int products below cannot overflow:
    // 12 bytes times 2^24 vertices is about 201 million.
    int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                    h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return "tile counts are out of range";
    // Adds up the sections in the order Detour lays them out. An exact match with the real size is
    // what lets the loops below step through the sections without checking each read.
    size_t expect = size_t(align4(sizeof(dtMeshHeader))) + size_t(align4(12 * h.vertCount)) +
                    size_t(align4(int(sizeof(dtPoly)) * h.polyCount)) +
                    size_t(align4(int(sizeof(dtLink)) * h.maxLinkCount)) +
                    size_t(align4(int(sizeof(dtPolyDetail)) * h.detailMeshCount)) +
                    size_t(align4(12 * h.detailVertCount)) + size_t(align4(4 * h.detailTriCount)) +
                    size_t(align4(int(sizeof(dtBVNode)) * h.bvNodeCount)) +
                    size_t(align4(int(sizeof(dtOffMeshConnection)) * h.offMeshConCount));
    if (expect != size) return "tile size does not match its counts";
    if (h.polyCount > maxPolys) return "tile has more polygons than the mesh allows";
    const unsigned char* p = data + align4(sizeof(dtMeshHeader)) + align4(12 * h.vertCount);
    for (int i = 0; i < h.polyCount; ++i) {
        // Tile bytes come from a byte vector, so each record is copied to a local before its
        // fields are read.
        dtPoly poly;
        std::memcpy(&poly, p + size_t(i) * sizeof(dtPoly), sizeof poly);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return "a polygon has too few or too many corners";
        if (poly.getType() != DT_POLYTYPE_GROUND) return "a polygon is not a ground polygon";
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return "a polygon names a missing vertex";
            // Inner neighbours are polygon numbers plus one; Detour links them unchecked.
            const unsigned short nei = poly.neis[k];
            // Zero marks a border edge, and the DT_EXT_LINK bit marks an edge that leads to
            // another tile, so both are let through. With 10 polygons, 10 names the last one and
            // 11 is refused.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount)
                return "a polygon names a missing neighbour";
        }
    }
    const unsigned char* d = p + align4(int(sizeof(dtPoly)) * h.polyCount) +
                             align4(int(sizeof(dtLink)) * h.maxLinkCount);
    // Detail mesh i belongs to polygon i, so this bound also keeps the polygon read in the loop
    // below inside its table.
    if (h.detailMeshCount > h.polyCount) return "more detail meshes than polygons";
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail pd;
        std::memcpy(&pd, d + size_t(i) * sizeof(dtPolyDetail), sizeof pd);
        // 64-bit sums: a base near 2^32 must not wrap back inside the tile.
        if (uint64_t(pd.vertBase) + pd.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(pd.triBase) + pd.triCount > uint64_t(h.detailTriCount))
            return "a detail mesh reaches past its tile";
        dtPoly poly;
        std::memcpy(&poly, p + size_t(i) * sizeof(dtPoly), sizeof poly);
        const unsigned char* tris = d + align4(int(sizeof(dtPolyDetail)) * h.detailMeshCount) +
                                    align4(12 * h.detailVertCount) + size_t(pd.triBase) * 4;
        // Each triangle takes four bytes, three corners and a flag byte. Corner numbers count the
        // polygon's own corners first and its extra detail vertices after them: with 5 corners and
        // 2 extra, 0 to 6 are valid and 7 is refused.
        for (int t = 0; t < pd.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[t * 4 + k] >= poly.vertCount + pd.vertCount)
                    return "a detail triangle names a missing vertex";
    }
    const unsigned char* bv = d + align4(int(sizeof(dtPolyDetail)) * h.detailMeshCount) +
                              align4(12 * h.detailVertCount) + align4(4 * h.detailTriCount);
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, bv + size_t(i) * sizeof(dtBVNode), sizeof node);
        // Leaves hold a polygon number. Inner nodes hold a negative skip distance, which passes
        // this test.
        if (node.i >= h.polyCount) return "a search tree node names a missing polygon";
    }
    if (h.offMeshConCount != 0) return "tile has off-mesh links, which this game does not use";
    return {};
}

// The header's numbers held to what a build can make. Detour sizes its tables
// from the counts, so a damaged header must not ask for gigabytes; a query
// walks every tile its box touches, so tiles a hair wide make one search
// visit billions of them.
std::string headerOutOfRange(const dtNavMeshParams& p, uint32_t count) {
    // Each limit is tested alone. A pair too large together, such as 65536 tiles of 1024 polygons
    // (16 + 10 bits), passes here and is turned down by dtNavMesh::init.
    constexpr int32_t kMaxTiles = 1 << 16,
                      kMaxPolysPerTile = 1 << 22;  // Detour fits both in 22 bits
    // A tile's width is its cell count times the cell size, so the products of the smallest and of
    // the largest settings bound it.
    const FieldRange tileWidth{navRange::kTileSize.lo * navRange::kCellSize.lo,
                               navRange::kTileSize.hi * navRange::kCellSize.hi};
    const FieldRange origin{-1e7, 1e7};
    return firstOutOfRange({
        {"origin x", p.orig[0], origin},
        {"origin y", p.orig[1], origin},
        {"origin z", p.orig[2], origin},
        {"tile width", p.tileWidth, tileWidth},
        {"tile depth", p.tileHeight, tileWidth},
        {"max tiles", double(p.maxTiles), FieldRange{1, kMaxTiles}},
        {"max polygons per tile", double(p.maxPolys), FieldRange{1, kMaxPolysPerTile}},
        {"tile count", double(count), FieldRange{0, double(std::max(p.maxTiles, 0))}},
    });
}

}  // namespace

NavMeshData::NavMeshData() : filter_(std::make_unique<dtQueryFilter>()) {
    // Detour passes a polygon when it shares a bit with the include flags and none with the
    // exclude flags. All bits against none admits each polygon that has some flag set.
    filter_->setIncludeFlags(0xffff);
    filter_->setExcludeFlags(0);
}

NavMeshData::~NavMeshData() {
    // Both calls accept null, so an object whose init failed or never ran can still be destroyed.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Run once on a fresh object. After false the mesh may hold some of the tiles and have no query,
// so the object is only fit to be destroyed, as fromBytes does.
bool NavMeshData::init(const dtNavMeshParams& params, std::vector<std::vector<unsigned char>> tiles,
                       std::string& error) {
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        error = "navigation mesh parameters are not usable";
        return false;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto& t = tiles[i];
        // Must come before addTile, which follows the tile's indices while linking it.
        std::string why = checkTile(t.data(), t.size(), params.maxPolys);
        if (!why.empty()) {
            error = "tile " + std::to_string(i) + ": " + why;
            return false;
        }
        // DT_TILE_FREE_DATA makes the mesh release the block with dtFree, so the bytes must live
        // in memory from dtAlloc and not in the vector.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(t.size()), DT_ALLOC_PERM));
        std::memcpy(data, t.data(), t.size());
        if (dtStatusFailed(mesh_->addTile(data, int(t.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // A refused tile was not taken over by the mesh, so the block is still ours to
            // release.
            dtFree(data);
            error = "tile " + std::to_string(i) +
                    " does not fit the mesh (duplicate or outside its grid)";
            return false;
        }
    }
    query_ = dtAllocNavMeshQuery();
    // 8192 is the size of the search's node pool. A search that uses it up yields a path to the
    // best polygon found so far, which findPath reports as incomplete.
    if (!query_ || dtStatusFailed(query_->init(mesh_, 8192))) {
        error = "navigation query could not be set up";
        return false;
    }
    // The first vertex sets the floor outright. Starting from the initial 0 would leave a mesh
    // whose lowest vertex is at 3 with a floor of 0. With no tiles the floor stays 0.
    bool any = false;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header) continue;
        for (int v = 0; v < t->header->vertCount; ++v) {
            const float y = t->verts[v * 3 + 1];
            floor_ = any ? std::min(floor_, y) : y;
            any = true;
        }
    }
    return true;
}

std::vector<unsigned char> NavMeshData::toBytes() const {
    // The tiles are gathered first because the header before them needs their count, which leaves
    // out empty slots.
    std::vector<unsigned char> body;
    uint32_t count = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header || !t->dataSize) continue;
        put(body, uint32_t(t->dataSize));
        body.insert(body.end(), t->data, t->data + t->dataSize);
        ++count;
    }
    const dtNavMeshParams* p = m.getParams();
    std::vector<unsigned char> out;
    out.reserve(kHeaderSize + body.size());
    for (char c : kMagic) out.push_back(static_cast<unsigned char>(c));
    put(out, kVersion);
    put(out, count);
    for (int k = 0; k < 3; ++k) put(out, p->orig[k]);
    put(out, p->tileWidth);
    put(out, p->tileHeight);
    put(out, int32_t(p->maxTiles));
    put(out, int32_t(p->maxPolys));
    // Holds the place of the checksum, which seal fills in once the body is there.
    put(out, uint64_t(0));
    out.insert(out.end(), body.begin(), body.end());
    seal(out);
    return out;
}

// The sum covers the bytes after the header only, so an edit to the header leaves it valid;
// headerOutOfRange guards those fields instead. Input shorter than a header is left unchanged.
void NavMeshData::seal(std::vector<unsigned char>& bytes) {
    if (bytes.size() < kHeaderSize) return;
    const uint64_t sum = fnv1a(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    std::memcpy(bytes.data() + kHeaderSize - 8, &sum, 8);
}

bool NavMeshData::save(const std::string& file, std::string& error) const {
    auto bytes = toBytes();
    // Written under a temporary name and then renamed, so a write that fails part way leaves the
    // earlier file as it was. The inner block closes the stream before the rename.
    std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            error = "could not write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "could not move " + tmp + " to " + file;
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> NavMeshData::fromBytes(const std::vector<unsigned char>& b,
                                                    const std::string& what, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = what + ": " + why;
        return nullptr;
    };
    // This one size test covers all the fixed header reads below.
    if (b.size() < kHeaderSize || std::memcmp(b.data(), kMagic, 8) != 0)
        return fail("not a navigation mesh file");
    const unsigned char* p = b.data() + 8;
    uint32_t version = get<uint32_t>(p);
    if (version != kVersion)
        return fail("navigation mesh format " + std::to_string(version) + " is not known");
    uint32_t count = get<uint32_t>(p + 4);
    dtNavMeshParams params;
    for (int k = 0; k < 3; ++k) params.orig[k] = get<float>(p + 8 + 4 * k);
    params.tileWidth = get<float>(p + 20);
    params.tileHeight = get<float>(p + 24);
    params.maxTiles = get<int32_t>(p + 28);
    params.maxPolys = get<int32_t>(p + 32);
    uint64_t sum = get<uint64_t>(p + 36);
    // Runs before the parameters reach Detour, since the checksum says nothing about the header.
    if (std::string why = headerOutOfRange(params, count); !why.empty())
        return fail("header: " + why);
    const unsigned char* body = b.data() + kHeaderSize;
    size_t left = b.size() - kHeaderSize;
    if (fnv1a(body, left) != sum)
        return fail("checksum does not match (file damaged or cut short)");
    // Each tile needs at least its 4-byte length, so 40 remaining bytes hold at most 10 tiles.
    // This keeps the reserve below in proportion to the file.
    if (count > left / 4) return fail("more tiles than the file could hold");
    std::vector<std::vector<unsigned char>> tiles;
    tiles.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (left < 4) return fail("cut short in tile " + std::to_string(i));
        uint32_t n = get<uint32_t>(body);
        body += 4;
        left -= 4;
        // Compares against the bytes left and does not form body + n first, which could point past
        // the buffer.
        if (n > left) return fail("cut short in tile " + std::to_string(i));
        tiles.emplace_back(body, body + n);
        body += n;
        left -= n;
    }
    if (left != 0) return fail("trailing bytes after the last tile");
    auto nav = std::make_unique<NavMeshData>();
    std::string why;
    if (!nav->init(params, std::move(tiles), why)) return fail(why);
    return nav;
}

std::unique_ptr<NavMeshData> NavMeshData::load(const std::string& file, std::string& error) {
    std::string text;
    switch (readRegularFile(file, text, error)) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            error = "no navigation mesh file " + file;
            return nullptr;
        // The message is left as readRegularFile returned it.
        case FileRead::Refused:
            return nullptr;
    }
    return fromBytes(std::vector<unsigned char>(text.begin(), text.end()), file, error);
}

int NavMeshData::tileCount() const {
    int n = 0;
    const dtNavMesh& m = *mesh_;
    // getMaxTiles counts slots, and a slot without a header is empty.
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) ++n;
    return n;
}

int NavMeshData::polygonCount() const {
    int n = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

NavMeshData::PolyRef NavMeshData::nearestPoly(const float* centre, const float* halfExtents,
                                              float* nearest) const {
    float question[6] = {centre[0],      centre[1],      centre[2],
                         halfExtents[0], halfExtents[1], halfExtents[2]};
    // Each question has one slot, and a newer question that hashes there replaces the older one.
    // The filter is not part of the key, so changing it, or the mesh through mesh(), would leave
    // stale answers behind.
    if (nearestKept_.empty()) nearestKept_.resize(kNearestSlots);
    NearestAnswer& slot = nearestKept_[slotOf(question)];
    if (slot.kept && std::equal(std::begin(question), std::end(question), slot.question)) {
        // Misses are remembered too. `nearest` is written only when a polygon was found, so
        // callers must test the result before reading it.
        if (slot.ref) std::memcpy(nearest, slot.nearest, sizeof slot.nearest);
        return slot.ref;
    }
    dtPolyRef ref = 0;
    float found[3] = {0, 0, 0};
    if (dtStatusFailed(query_->findNearestPoly(centre, halfExtents, filter_.get(), &ref, found)))
        ref = 0;
    std::memcpy(slot.question, question, sizeof question);
    std::memcpy(slot.nearest, found, sizeof found);
    slot.ref = ref;
    slot.kept = true;
    if (ref) std::memcpy(nearest, found, sizeof found);
    return ref;
}

bool NavMeshData::samplePosition(const glm::vec3& p, float maxDistance, glm::vec3& out,
                                 PolyRef* refOut) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    // Keeps the search box from being flat when maxDistance is 0; the distance test below still
    // applies the caller's limit.
    float r = std::max(maxDistance, 0.01f);
    float ext[3] = {r, r, r};
    float nearest[3];
    const dtPolyRef ref = nearestPoly(&p.x, ext, nearest);
    if (!ref) return false;
    glm::vec3 q(nearest[0], nearest[1], nearest[2]);
    // The box reaches further at its corners than the allowed distance. With maxDistance 1, a
    // point offset by (0.9, 0, 0.9) lies in the box but is about 1.27 away.
    if (glm::length(q - p) > maxDistance + 1e-4f) return false;
    out = q;
    if (refOut) *refOut = ref;
    return true;
}

bool NavMeshData::sampleFloor(const glm::vec3& p, float maxDistance, float maxRise,
                              glm::vec3& out) const {
    if (!(maxDistance >= 0.0f) || !(maxRise >= 0.0f)) return false;
    // A flat box over the floor: a roof straight above is never nearer than
    // the street beside it.
    const float half = std::max(maxRise, 0.01f) * 0.5f;
    const float r = std::max(maxDistance, 0.01f);
    // The box runs from the floor up to maxRise: with floor 0 and maxRise 3, centre and half
    // height are both 1.5. The height of `p` plays no part in the search, only in the distance
    // test.
    const float centre[3] = {p.x, floor_ + half, p.z};
    const float ext[3] = {r, half, r};
    float nearest[3];
    if (!nearestPoly(centre, ext, nearest)) return false;
    glm::vec3 q(nearest[0], nearest[1], nearest[2]);
    // A sloping polygon can touch the box and still rise out of it, so the height of the found
    // point is tested as well.
    if (q.y > floor_ + maxRise + 1e-4f || glm::length(q - p) > maxDistance + 1e-4f) return false;
    out = q;
    return true;
}

bool NavMeshData::findPath(const glm::vec3& from, const glm::vec3& to,
                           std::vector<glm::vec3>& corners, bool* complete) const {
    corners.clear();
    if (complete) *complete = false;
    // Both ends are moved to the nearest mesh point within 2 units sideways and 4 up or down, so
    // the path starts at that point and not at `from` itself.
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    float pa[3], pb[3];
    const dtPolyRef a = nearestPoly(&from.x, ext, pa);
    const dtPolyRef b = nearestPoly(&to.x, ext, pb);
    if (!a || !b) return false;
    // Scratch kept between calls: walkers ask for paths every step, and
    // fresh buffers cost more than short searches.
    std::vector<dtPolyRef>& path = pathScratch_;
    path.resize(kMaxPathPolys);
    int n = 0;
    dtStatus st = query_->findPath(a, b, pa, pb, filter_.get(), path.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    float end[3] = {pb[0], pb[1], pb[2]};
    // The route stopped short of the target's polygon, so the end moves to the point of the last
    // reached polygon closest to the target. `complete` stays false.
    if (path[size_t(n - 1)] != b)
        query_->closestPointOnPoly(path[size_t(n - 1)], pb, end, nullptr);
    else if (complete && !dtStatusDetail(st, DT_PARTIAL_RESULT))
        *complete = true;
    constexpr int kPathCorners = 512;
    std::vector<float>& pts = cornerScratch_;
    pts.resize(kPathCorners * 3);
    int nc = 0;
    query_->findStraightPath(pa, end, path.data(), n, pts.data(), nullptr, nullptr, &nc,
                             kPathCorners);
    for (int i = 0; i < nc; ++i)
        corners.emplace_back(pts[size_t(i) * 3], pts[size_t(i) * 3 + 1], pts[size_t(i) * 3 + 2]);
    return nc > 0;
}

}  // namespace ct
