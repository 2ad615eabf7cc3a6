#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtNavMeshParams;

namespace ct {

// A navigation mesh in Detour tiles with the query that searches it.
//
// Baked file layout (little-endian):
//   "CTNAVMSH", u32 version (1), u32 tile count,
//   f32 origin[3], f32 tile width, f32 tile depth, i32 max tiles, i32 max polygons per tile,
//   u64 FNV-1a checksum of everything after the header,
//   then per tile: u32 byte count and that many bytes of Detour tile data.
class NavMeshData {
public:
    using PolyRef = uint32_t;

    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Takes ownership of tiles made by dtCreateNavMeshData. False with `error` set on a fault.
    bool init(const dtNavMeshParams& params, std::vector<std::vector<unsigned char>> tiles,
              std::string& error);
    static std::unique_ptr<NavMeshData> load(const std::string& file, std::string& error);
    static std::unique_ptr<NavMeshData> fromBytes(const std::vector<unsigned char>& bytes,
                                                  const std::string& what, std::string& error);
    bool save(const std::string& file, std::string& error) const;
    std::vector<unsigned char> toBytes() const;
    // Writes the checksum that matches the bytes after the header (tools and tests that
    // change a file on purpose).
    static void seal(std::vector<unsigned char>& bytes);

    // Nearest point of the mesh within maxDistance of `p`.
    bool samplePosition(const glm::vec3& p, float maxDistance, glm::vec3& out,
                        PolyRef* ref = nullptr) const;
    // The same, only on the mesh's lowest level: polygons no more than maxRise
    // above its lowest point (the ground, not the tops of what stands on it).
    bool sampleFloor(const glm::vec3& p, float maxDistance, float maxRise, glm::vec3& out) const;
    float floorHeight() const { return floor_; }
    // Corners of the shortest path on the mesh (start and end included); when
    // the end cannot be reached the path stops at the nearest reachable point
    // and `complete` is false.
    bool findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                  bool* complete = nullptr) const;

    int tileCount() const;
    int polygonCount() const;
    dtNavMesh& mesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

    static constexpr int kMaxPathPolys = 2048;

private:
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    float floor_ = 0.0f;  // lowest polygon vertex

    // Nearest polygon to a box's centre within the box (0 when none). The mesh
    // never changes once made, so answers are kept by their exact question:
    // an agent standing still asks the same one step after step.
    PolyRef nearestPoly(const float* centre, const float* halfExtents, float* nearest) const;
    struct NearestAnswer {
        float question[6];
        float nearest[3];
        PolyRef ref = 0;
        bool kept = false;
    };
    mutable std::vector<NearestAnswer> nearestKept_;
    mutable std::vector<PolyRef> pathScratch_;
    mutable std::vector<float> cornerScratch_;
};

}  // namespace ct
