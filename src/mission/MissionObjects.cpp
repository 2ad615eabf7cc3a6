/*
 * Finds the object behind a level file's name, by scene path or through the reflected fields of
 * the level manager and then the hub, and throws when there is none.
 */
#include "mission/MissionObjects.h"

#include <stdexcept>

#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace ct {

GameObject& missionObject(GamePlayManager& g, const std::string& name) {
    if (!name.empty() && name[0] == '/') {
        if (GameObject* o = engine().find(name)) return *o;
        throw MissingReference("level file", name);
    }
    std::string field = name;
    int index = -1;
    if (const size_t open = name.find('['); open != std::string::npos) {
        field = name.substr(0, open);
        // stoi stops at the closing bracket, so "0]" gives 0.
        index = std::stoi(name.substr(open + 1));
    }
    Component* owners[] = {&*g.lm, &g};
    for (Component* owner : owners) {
        const TypeInfo* info = types().find(typeid(*owner));
        const FieldInfo* f = info ? info->field(field) : nullptr;
        if (!f || !f->deref) continue;
        Target t;
        if (f->deref(*owner, index, t) && t.object) return *t.object;
        // The first owner with such a field decides: if it is unset there, the hub is not tried.
        throw MissingReference(info->name, name);
    }
    throw std::logic_error("no mission object " + name + " in LevelManager or GamePlayManager");
}

}  // namespace ct
