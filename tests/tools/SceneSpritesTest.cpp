#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every picture a value of `keys` names anywhere below `v`, with where it was named.
void collect(const json& v, const std::set<std::string>& keys, const std::string& where,
             std::set<std::pair<std::string, std::string>>& out) {
    if (v.is_array()) {
        for (const json& e : v) collect(e, keys, where, out);
        return;
    }
    if (!v.is_object()) return;
    // The minimap draws the player's own marker itself, whatever its icon says.
    const bool drawnByTheMap = v.value("isPlayer", false);
    for (const auto& [k, e] : v.items()) {
        if (keys.count(k) && e.is_string() && !e.get<std::string>().empty() && !drawnByTheMap)
            out.insert({e.get<std::string>(), where});
        collect(e, keys, where, out);
    }
}

// A sprite the painter cannot find is drawn as a plain square of its colour:
// a scene or template that names one must ship its picture.
TEST(SceneSpritesTest, EverySpriteAndMapIconNamedHasItsPicture) {
    const fs::path assets = fs::path(CROAKTOWN_SOURCE_DIR) / "assets";
    std::set<std::pair<std::string, std::string>> named;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& f : fs::directory_iterator(assets / folder)) {
            if (f.path().extension() != ".json") continue;
            std::ifstream in(f.path());
            collect(json::parse(in), {"sprite", "icon"}, f.path().filename().string(), named);
        }
    ASSERT_FALSE(named.empty());
    for (const auto& [sprite, where] : named)
        EXPECT_TRUE(fs::exists(assets / "sprites" / (sprite + ".png")))
            << where << " names the sprite '" << sprite << "', which assets/sprites lacks";
}

}  // namespace
