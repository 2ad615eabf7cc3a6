/*
 * Turns a scene file's text into a shared parsed document, parsing again only when the text
 * differs from what is kept for that file.
 */
#include "platform/core/SceneFileCache.h"

#include "platform/core/JsonDepth.h"

namespace ct {

std::shared_ptr<const Json> SceneFileCache::parse(const std::string& file, const std::string& text,
                                                  std::string& error) {
    auto it = byFile_.find(file);
    if (it != byFile_.end() && it->second.text == text) return it->second.doc;
    // Dropped before parsing, so a text that fails below leaves no entry rather than the older
    // document; callers still holding that document keep it alive.
    if (it != byFile_.end()) byFile_.erase(it);
    auto doc = std::make_shared<Json>();
    try {
        *doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    } catch (const Json::exception& e) {
        // A number too large for a double, and whatever else the parser may refuse.
        error = std::string("not readable: ") + e.what();
        return nullptr;
    }
    if (jsonDeeperThan(*doc)) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return nullptr;
    }
    byFile_[file] = Entry{text, doc};
    return doc;
}

}  // namespace ct
