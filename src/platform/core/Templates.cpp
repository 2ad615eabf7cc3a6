/*
 * Looks a template up by name in the scene's own map, then the cache, then on disk. Disk results
 * are remembered, as a parsed document or as an empty entry for a miss; a broken file throws and
 * leaves no entry, so the next lookup reads it again.
 */
#include "platform/core/Templates.h"

#include <filesystem>
#include <stdexcept>

#include "platform/core/FileRead.h"
#include "platform/core/JsonDepth.h"

namespace ct {

const nlohmann::json* Templates::find(const std::string& name) {
    if (scene_) {
        auto it = scene_->find(name);
        if (it != scene_->end()) return &it->second;
    }
    auto it = cache_.find(name);
    // An empty entry is a remembered miss and answers null without another disk read.
    if (it != cache_.end()) return it->second ? &*it->second : nullptr;
    // Template names are plain words; a path in one never leaves the folder.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        cache_[name] = std::nullopt;
        return nullptr;
    }
    std::filesystem::path p = std::filesystem::path(dir_) / (name + ".json");
    std::string text, error;
    switch (readRegularFile(p.string(), text, error)) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            cache_[name] = std::nullopt;
            return nullptr;
        case FileRead::Refused:
            throw std::runtime_error(error);
    }
    try {
        auto doc = nlohmann::json::parse(text);
        if (jsonDeeperThan(doc)) {
            cache_.erase(name);
            // Not a json exception, so the handler below lets it through unchanged.
            throw std::runtime_error(p.string() + ": nested deeper than " +
                                     std::to_string(kMaxJsonDepth) + " levels");
        }
        // Map nodes stay put, so the pointer returned here survives later insertions.
        auto& slot = cache_[name];
        slot = std::move(doc);
        return &*slot;
    } catch (const nlohmann::json::exception& e) {
        cache_.erase(name);
        throw std::runtime_error(p.string() + ": " + e.what());
    }
}

bool Templates::exists(const std::string& name) {
    try {
        return find(name) != nullptr;
    } catch (const std::exception&) {
        return true;  // it is there, only broken; building it will say so
    }
}

}  // namespace ct
