/*
 * Gives a scene object a navigation mesh, loaded from a baked file or built from scene geometry,
 * and registers it with NavSystem. awake picks the source, and both loadBaked and build hand a
 * finished mesh to install. A failure on either path is logged and returns before install, so a
 * mesh already in place stays in use. onDestroy takes the mesh out of NavSystem again.
 */
#include "platform/nav/NavMeshSurface.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavSystem.h"

namespace ct {

namespace {
// A baked mesh path from a scene file must stay inside the assets folder.
bool plainRelative(const std::string& p) {
    // A backslash separates folders on some platforms and is an ordinary character on others, so
    // it is refused everywhere.
    if (p.empty() || p.size() > 512 || p.find('\\') != std::string::npos) return false;
    std::filesystem::path path(p);
    // On Windows "C:nav" is not absolute yet names a drive, hence the second test.
    if (path.is_absolute() || path.has_root_name()) return false;
    // Whole parts are compared, so "nav/../x" fails while "a..b" passes.
    for (const auto& part : path)
        if (part == ".." || part == ".") return false;
    return true;
}
}  // namespace

NavMeshSurface::~NavMeshSurface() = default;

// cellHeight shares the range of cellSize. kCellSize and kTileSize also bound the tile width that
// NavMeshData accepts from a file.
void NavMeshSurface::reflect(TypeBuilder<NavMeshSurface>& t) {
    t.field("bakedMesh", &NavMeshSurface::bakedMesh)
        .field("layerMask", &NavMeshSurface::layerMask)
        .field("cellSize", &NavMeshSurface::cellSize, navRange::kCellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight, navRange::kCellSize)
        .field("agentRadius", &NavMeshSurface::agentRadius, navRange::kAgentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight, navRange::kAgentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb, navRange::kAgentClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope, navRange::kSlope)
        .field("tileSize", &NavMeshSurface::tileSize, navRange::kTileSize)
        .method("build", &NavMeshSurface::build);
}

// A new build setting needs a field, an entry in reflect and a copy here.
NavBuildSettings NavMeshSurface::settings() const {
    NavBuildSettings s;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.tileSize = tileSize;
    return s;
}

void NavMeshSurface::awake() {
    // A baked file that fails to load does not fall back to a build.
    if (!bakedMesh.empty())
        loadBaked();
    else
        build();
}

void NavMeshSurface::install(std::shared_ptr<NavMeshData> d) {
    NavSystem& sys = NavSystem::get();
    // The old mesh is removed while data_ still keeps it alive, because the assignment below may
    // destroy it.
    if (data_) sys.removeMesh(data_.get());
    data_ = std::move(d);
    sys.addMesh(data_);
}

bool NavMeshSurface::loadBaked() {
    std::string where = "NavMeshSurface.bakedMesh on '" + objectPath(&gameObject()) + "'";
    if (!plainRelative(bakedMesh)) {
        logError(where + ": '" + bakedMesh + "' is not a plain path inside the assets folder");
        return false;
    }
    std::string file = (std::filesystem::path(engine().config().assetsDir) / bakedMesh).string();
    std::string error;
    auto nav = NavMeshData::load(file, error);
    if (!nav) {
        logError(where + ": " + error);
        return false;
    }
    install(std::move(nav));
    return true;
}

bool NavMeshSurface::build() {
    std::string error;
    auto nav = NavSystem::get().buildCache().build(NavMeshBuilder::sceneGeometry(layerMask),
                                                   settings(), error);
    if (!nav) {
        logError("NavMeshSurface on '" + objectPath(&gameObject()) + "': " + error);
        return false;
    }
    install(std::move(nav));
    return true;
}

void NavMeshSurface::onDestroy() {
    // find can return null, in which case there is nothing to remove the mesh from.
    NavSystem* s = NavSystem::find();
    if (s && data_) s->removeMesh(data_.get());
}

}  // namespace ct
