#include "city/CreateAI.h"

#include <glm/glm.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

namespace {
constexpr float kNodeSearch = 300.0f;
constexpr float kNodeNear = 200.0f;
constexpr float kNodeFar = 250.0f;
constexpr float kCarLift = 0.5f;
constexpr float kHumanReach = 100.0f;
constexpr float kHumanClear = 25.0f;
// A car is never set down this close to another one.
constexpr float kCarClear = 12.0f;
}  // namespace

void CreateAI::reflect(TypeBuilder<CreateAI>& t) {
    t.field("nodeMask", &CreateAI::nodeMask)
        .field("createVehicles", &CreateAI::createVehicles)
        .field("createHumans", &CreateAI::createHumans)
        .field("policeCar", &CreateAI::policeCar)
        .field("swatCar", &CreateAI::swatCar)
        .field("civilian", &CreateAI::civilian)
        .field("policeAICount", &CreateAI::policeAICount)
        .field("swatAICount", &CreateAI::swatAICount)
        .field("maxAI", &CreateAI::maxAI)
        .method("myUpdate", &CreateAI::myUpdate)
        .method("testing", &CreateAI::testing);
}

void CreateAI::start() { invokeRepeating("myUpdate", 1.0f, 3.0f); }

Camera& CreateAI::camera() const {
    auto* cam = getComponent<Camera>();
    if (!cam) throw MissingReference("CreateAI", "own object (no Camera)");
    return *cam;
}

void CreateAI::myUpdate() {
    if (createVehicles) vehiclePass();
    if (createHumans) CeateAIHuman(civilian.at(size_t(engine().random().rangeInclusive(1, 3))));
}

void CreateAI::testing() { vehiclePass(); }

void CreateAI::vehiclePass() {
    placedThisPass_.clear();
    // With both caps reached no node would get a car: skip the wide search.
    if (policeAICount >= GC::policeCarMax && swatAICount >= GC::swatCarMax) return;
    const glm::vec3 here = transform().position();
    for (Collider* c : Physics::overlapSphere(here, kNodeSearch, nodeMask)) {
        GameObject& node = c->gameObject();
        const float d = glm::distance(here, node.transform().position());
        if (d <= kNodeNear || d >= kNodeFar || !node.compareTag(tags::Node)) continue;
        if (!Physics::outsideFrustum(camera(), c->bounds())) continue;
        InstantiateVehicle(&node);
    }
}

bool CreateAI::clearOfCars(const glm::vec3& spot) const {
    // The cars placed this pass are not asked of the physics world: a query need
    // not see a body created a moment ago.
    for (const glm::vec3& p : placedThisPass_)
        if (glm::distance(p, spot) < kCarClear) return false;
    for (Collider* c : Physics::overlapSphere(spot, kCarClear))
        if (c->gameObject().compareTag(tags::Vehicle) || c->gameObject().compareTag(tags::Traffic))
            return false;
    return true;
}

void CreateAI::place(const Prefab& car, GameObject& node, const char* line) {
    RaycastHit hit;
    if (!Physics::raycast(node.transform().position(), {0, -1, 0}, hit)) return;
    logDebug(line);
    const glm::vec3 at = hit.point + glm::vec3(0, kCarLift, 0);
    placedThisPass_.push_back(at);
    engine().instantiate(car, at, glm::quat(1, 0, 0, 0), engine().findWithTag("system"));
}

void CreateAI::InstantiateVehicle(GameObject* node) {
    // One car a node, and none where a car already stands: a SWAT car set down
    // on a police car's spot drives inside it all the way to the hero. The SWAT
    // car takes the next free node, or waits for a later pass.
    if (!clearOfCars(node->transform().position())) return;
    // A miss still counts against the cap.
    if (policeAICount < GC::policeCarMax) {
        place(policeCar, *node, "policeCar Instantiated");
        policeAICount += 1;
        return;
    }
    if (swatAICount < GC::swatCarMax) {
        place(swatCar, *node, "swatCar Instantiated");
        swatAICount += 1;
    }
}

void CreateAI::CeateAIHuman(const Prefab& AIHuman) {
    const glm::vec3 at =
        transform().position() + engine().random().insideUnitSphere() * kHumanReach;
    // The spot is drawn all the same, so a full city leaves the random sequence as it was.
    if (GC::activeCivilians >= maxAI) return;
    NavMeshHit mesh;
    if (!NavMesh::sampleFloorPosition(at, mesh, kHumanReach, NavMesh::kStreetRise)) return;
    for (Collider* c : Physics::overlapSphere(mesh.position, kHumanClear))
        if (c->gameObject().compareTag(tags::Human) || c->gameObject().compareTag(tags::Vehicle))
            return;
    engine().instantiate(AIHuman, mesh.position, glm::quat(1, 0, 0, 0));
    GC::activeCivilians += 1;
}

}  // namespace ct
