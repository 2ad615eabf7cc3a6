/*
 * Builds and drops the engine around each test and gives tests short ways to load scenes, find
 * objects and read the log. Loading parses JSON text, hands it to the engine and runs one frame of
 * zero length to bring the scene in.
 */
#include "support/EngineFixture.h"

#include <cstdlib>

#include "app/modules/Modules.h"
#include "platform/core/Json.h"

namespace ct::test {

std::string EngineFixture::assetsDir() const {
    const char* a = std::getenv("CROAKTOWN_ASSETS");
    return a ? a : "assets";
}

void EngineFixture::SetUp() {
    registerAll();
    config.echoLog = false;
    // A path that a derived fixture set before calling this is kept; only the default gives way to
    // the environment.
    if (config.assetsDir == "assets") config.assetsDir = assetsDir();
    engine = std::make_unique<Engine>(config);
}

void EngineFixture::TearDown() { engine.reset(); }

Scene& EngineFixture::loadScene(const std::string& json, const std::string& name) {
    std::vector<std::string> errors;
    bool ok = engine->loadSceneJson(name, Json::parse(json), name + ".json", &errors);
    // A failed load marks the test as failed but does not stop it here.
    EXPECT_TRUE(ok) << (errors.empty() ? std::string("?") : errors.front());
    engine->frame(0.0);  // the swap happens at the end of a frame
    return *engine->scene();
}

std::vector<std::string> EngineFixture::loadErrors(const std::string& json) {
    std::vector<std::string> errors;
    engine->loadSceneJson("Broken", Json::parse(json), "Broken.json", &errors);
    return errors;
}

GameObject& EngineFixture::obj(const std::string& path) {
    GameObject* o = engine->find(path);
    // Throwing ends the test with the missing path, so callers can use the reference without a
    // null check.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

std::string EngineFixture::errors() const {
    std::string all;
    for (auto& l : engine->log().lines())
        if (l.level == LogLine::Level::Error) all += l.text + "\n";
    return all;
}

int EngineFixture::logCount(const std::string& line) const {
    int n = 0;
    for (auto& l : engine->log().lines()) n += l.text == line;
    return n;
}

}  // namespace ct::test
