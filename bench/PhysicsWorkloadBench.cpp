/*
 * Times a whole frame in which scripts, physics and navigation load each other. Scripts move
 * kinematic bodies in the fixed step, while the per-frame update reads the player's position to
 * stop cars or drop walkers' paths. Trigger callbacks feed the count that cars consult before
 * stopping. The navigation mesh has to be installed before the first frame, because walkers ask it
 * for a path in their first fixed step.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "PhysicsCity.h"
#include "app/modules/Modules.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace ct;
using namespace ct::bench;

// The side-by-side city workload: a player on a circle, 100 cars on square
// loops with trigger volumes, 60 walkers on the navigation mesh and 20 rays a
// step, all as scripts on engine objects.
namespace {

class WlPlayer : public Component {
public:
    int n = 0;
    static void reflect(TypeBuilder<WlPlayer>&) {}
    void fixedUpdate() override {
        ++n;
        transform().setPosition(
            {200.0f * std::cos(0.01f * float(n)), 1.0f, 200.0f * std::sin(0.01f * float(n))});
    }
};

// Counts what is inside the car's volume.
class WlVolume : public Component {
public:
    int inside = 0;
    static void reflect(TypeBuilder<WlVolume>&) {}
    void onTriggerEnter(Collider&) override { ++inside; }
    void onTriggerExit(Collider&) override { --inside; }
};

// Drives round four corners in the fixed step at a speed that update() sets once a frame. The
// benchmark fills the corners and both pointers before the first frame, and places the car on
// corner 0, which is why the first target is corner 1.
class WlCar : public Component {
public:
    glm::vec3 corners[4];
    int next = 1;
    float speed = 10.0f;
    GameObject* player = nullptr;
    WlVolume* volume = nullptr;
    static void reflect(TypeBuilder<WlCar>&) {}
    void fixedUpdate() override {
        glm::vec3 p = transform().position();
        glm::vec3 to = corners[next] - p;
        float d = glm::length(to);
        // Within half a metre the corner counts as reached, and the step is spent on choosing the
        // next one, with 3 wrapping to 0. This also keeps d away from zero for the division below.
        if (d < 0.5f) {
            next = (next + 1) % 4;
            return;
        }
        // The cap at d stops a long step from overshooting the corner.
        float step = std::min(d, speed * Engine::kFixedStep);
        transform().setPosition(p + to / d * step);
    }
    void update() override {
        float d = glm::length(player->transform().position() - transform().position());
        // Both conditions must hold: a player 5 m away with an empty volume leaves the speed at
        // 10, and so does a full volume with the player 8 m away or more.
        speed = (d < 8.0f && volume->inside > 0) ? 0.0f : 10.0f;
    }
};

// Follows a path of ground points with its centre held 0.9 m above them, half the height of its
// 1.8 m box. An empty or finished path is the signal to pick a new random goal.
class WlWalker : public Component {
public:
    std::vector<glm::vec3> path;
    size_t at = 0;
    GameObject* player = nullptr;
    std::mt19937* rng = nullptr;
    static void reflect(TypeBuilder<WlWalker>&) {}
    void fixedUpdate() override {
        glm::vec3 p = transform().position();
        // Covers both the end of a path and one emptied by update(), where the index may still be
        // above zero. The index is reset before the query, and if no mesh lies within 5 m of the
        // goal, the path stays empty and the next step draws again.
        if (at >= path.size()) {
            std::uniform_real_distribution<float> u(-480, 480);
            NavMeshHit hit;
            path.clear();
            at = 0;
            if (NavMesh::samplePosition({u(*rng), 0, u(*rng)}, hit, 5.0f))
                NavMesh::calculatePath(p - glm::vec3(0, 0.9f, 0), hit.position, path);
            return;
        }
        glm::vec3 goal = path[at] + glm::vec3(0, 0.9f, 0);
        glm::vec3 to = goal - p;
        float d = glm::length(to);
        if (d < 0.3f) {
            ++at;
            return;
        }
        transform().setPosition(p + to / d * std::min(d, 1.5f * Engine::kFixedStep));
    }
    void update() override {
        float d = glm::length(player->transform().position() - transform().position());
        // Far from the player the path is dropped every frame, so the walker queries a new one at
        // its next fixed step, which keeps path finding in the load.
        if (d > 150.0f) path.clear();
    }
};

class WlRays : public Component {
public:
    std::mt19937 rng{11};
    int hits = 0;
    static void reflect(TypeBuilder<WlRays>&) {}
    void fixedUpdate() override {
        std::uniform_real_distribution<float> u(-500, 500);
        RaycastHit hit;
        // Rays start 50 m up, level with the tallest roofs, and reach 50 m below the ground's top,
        // so they can meet a roof or the ground.
        for (int i = 0; i < 20; ++i)
            hits += Physics::raycast({u(rng), 50.0f, u(rng)}, {0, -1, 0}, hit, 100.0f);
    }
};

// Kinematic, so the scripts alone decide where the box goes while its collider still takes part in
// physics.
GameObject& kinematicBox(Engine& e, const std::string& name, glm::vec3 at, glm::vec3 size) {
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<Rigidbody>().setKinematic(true);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

void BM_CityWorkload(benchmark::State& state) {
    registerAll();
    types().add<WlPlayer>("WlPlayer");
    types().add<WlVolume>("WlVolume");
    types().add<WlCar>("WlCar");
    types().add<WlWalker>("WlWalker");
    types().add<WlRays>("WlRays");
    Engine e(quietConfig());
    e.emptyScene();
    buildCity(e);
    // Walkers use a mesh of the open ground: coarse cells, one tile, long edges.
    NavBuildSettings s;
    s.cellSize = 1.0f;
    // At this cell size a tile of 1024 spans the whole 1,000 m ground.
    s.tileSize = 1024;
    s.edgeMaxLength = 0.0f;
    std::string error;
    // The mesh is built without the buildings, so the walkers' paths take no account of the
    // building colliders in the scene.
    std::shared_ptr<NavMeshData> nav = NavMeshBuilder::build(cityGeometry(false), s, error);
    if (!nav) {
        state.SkipWithError(error.c_str());
        return;
    }
    NavSystem::get().setMesh(nav);

    GameObject& player = kinematicBox(e, "Player", {200, 1, 0}, {1, 2, 1});
    player.addComponent<WlPlayer>();
    for (int i = 0; i < 100; ++i) {
        const int column = i % 10, row = i / 10;
        // A 10 by 10 grid of loops. Car 99 starts at (396, 360), and its 40 m square reaches (436,
        // 400), still on the ground.
        float cx = -450.0f + float(column) * 94.0f, cz = -450.0f + float(row) * 90.0f;
        GameObject& car = kinematicBox(e, "Car" + std::to_string(i), {cx, 1, cz}, {2, 1.5f, 4.5f});
        // As a child of the car the volume travels with it. Its script sits on the same object as
        // the trigger box, and the car reads the count through a pointer.
        GameObject& vol = e.createObject("Volume", &car);
        auto& box = vol.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({6, 3, 8});
        auto& script = car.addComponent<WlCar>();
        script.corners[0] = {cx, 1, cz};
        script.corners[1] = {cx + 40, 1, cz};
        script.corners[2] = {cx + 40, 1, cz + 40};
        script.corners[3] = {cx, 1, cz + 40};
        script.player = &player;
        script.volume = &vol.addComponent<WlVolume>();
    }
    // Walkers keep a pointer to this generator and draw later goals from it, so it has to outlive
    // every frame run below.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-400, 400);
    for (int i = 0; i < 60; ++i) {
        GameObject& w = kinematicBox(e, "Walker" + std::to_string(i), {u(rng), 0.9f, u(rng)},
                                     {0.6f, 1.8f, 0.6f});
        auto& script = w.addComponent<WlWalker>();
        script.player = &player;
        script.rng = &rng;
    }
    e.createObject("Rays").addComponent<WlRays>();

    // One second of game time runs untimed, so the first path queries and first contacts are not
    // measured.
    for (int i = 0; i < 60; ++i) e.frame(1.0 / 60.0);
    for (auto _ : state) e.frame(1.0 / 60.0);
    state.counters["contacts"] = double(PhysicsWorld::get().contactCount());
}
// The fixed count makes each run time the same stretch, 600 frames or 10 s of game time.
BENCHMARK(BM_CityWorkload)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
