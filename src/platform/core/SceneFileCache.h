#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Reflection.h"

namespace ct {

// Scene files as last parsed, by file. A scene loaded again whose file holds
// the same text is built from the document parsed before; a file that changed
// in any way is parsed anew.
class SceneFileCache {
public:
    // The document of `text`, the contents of `file`; null with `error` set
    // when it is not valid JSON or nests too deep (nothing is kept then).
    std::shared_ptr<const Json> parse(const std::string& file, const std::string& text,
                                      std::string& error);
    size_t size() const { return byFile_.size(); }

private:
    struct Entry {
        std::string text;
        std::shared_ptr<const Json> doc;
    };
    std::unordered_map<std::string, Entry> byFile_;
};

}  // namespace ct
