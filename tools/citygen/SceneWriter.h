#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace citygen {

// Writes scene documents the way the scene files are kept: two-space
// indents, one member per line, vectors of numbers on one line, so a
// regenerated file only differs where the content did.
class SceneWriter {
public:
    static std::string write(const nlohmann::ordered_json& doc);

private:
    static void value(const nlohmann::ordered_json& v, int indent, std::string& out);
};

}  // namespace citygen
