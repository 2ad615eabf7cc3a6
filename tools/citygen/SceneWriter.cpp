/*
 * Builds the text by recursion, with every level appending to one shared string. A nested value
 * starts right where its caller stopped, after the key or the padding, so it never indents its own
 * first line.
 */
#include "SceneWriter.h"

namespace citygen {

namespace {
bool numbersOnly(const nlohmann::ordered_json& a) {
    for (const auto& e : a)
        if (!e.is_number()) return false;
    return true;
}
}  // namespace

std::string SceneWriter::write(const nlohmann::ordered_json& doc) {
    std::string out;
    value(doc, 0, out);
    out += '\n';
    return out;
}

void SceneWriter::value(const nlohmann::ordered_json& v, int indent, std::string& out) {
    // Members sit two spaces deeper than the bracket that closes them: at indent 2 they get 4
    // spaces and the closing bracket gets 2.
    const std::string pad(size_t(indent + 2), ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            // Passing the key through a JSON string lets dump add the quotes and escape special
            // characters.
            out += pad + nlohmann::ordered_json(it.key()).dump() + ": ";
            value(it.value(), indent + 2, out);
        }
        out += "\n" + std::string(size_t(indent), ' ') + "}";
    } else if (v.is_array()) {
        if (v.empty()) {
            out += "[]";
        } else if (numbersOnly(v)) {
            out += "[";
            for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
            out += "]";
        } else {
            out += "[\n";
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out += ",\n";
                out += pad;
                value(v[i], indent + 2, out);
            }
            out += "\n" + std::string(size_t(indent), ' ') + "]";
        }
    } else {
        out += v.dump();
    }
}

}  // namespace citygen
