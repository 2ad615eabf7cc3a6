#include "mission/GameLevels.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mission/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonDepth.h"

namespace ct {

namespace {

// The length of the first LevelManager's "levels" list anywhere in a scene document.
int levelsIn(const Json& j) {
    if (j.is_object()) {
        auto type = j.find("type");
        if (type != j.end() && *type == "LevelManager") {
            auto levels = j.find("levels");
            return levels != j.end() && levels->is_array() ? static_cast<int>(levels->size()) : 0;
        }
    }
    if (j.is_object() || j.is_array())
        for (const auto& v : j)
            if (int n = levelsIn(v)) return n;
    return 0;
}

struct FileCount {
    std::string file;
    long long mtime = -1, size = -1;
    int levels = 0;
};

}  // namespace

int gameLevels() {
    if (!Engine::exists()) return 0;
    Engine& e = Engine::current();
    if (auto* lm = e.findObjectOfType<LevelManager>()) return static_cast<int>(lm->levels.size());

    static FileCount known;
    const std::string file =
        (std::filesystem::path(e.config().assetsDir) / "scenes" / "GamePlay.json").string();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    const long long mtime =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (known.file == file && known.mtime == mtime && known.size == st.st_size) return known.levels;
    std::ifstream in(file, std::ios::binary);
    const Json doc = Json::parse(in, nullptr, false);
    const bool readable = !doc.is_discarded() && !jsonDeeperThan(doc);
    known = {file, mtime, static_cast<long long>(st.st_size), readable ? levelsIn(doc) : 0};
    return known.levels;
}

}  // namespace ct
