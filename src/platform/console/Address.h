#pragma once
#include <functional>
#include <string>

#include "platform/core/Reflection.h"

namespace ct {

class Engine;

// What an address names: an object, a component, or a value that can be read
// (and, unless read-only, written).
struct Place {
    enum class Kind { Object, Component, Value };
    Kind kind = Kind::Value;
    GameObject* object = nullptr;
    Component* component = nullptr;
    // A reference field (or element `index` of an array of references) read
    // directly, so the walk can follow it to its target.
    const FieldInfo* field = nullptr;
    int index = -1;
    std::function<Json()> get;
    std::function<void(const Json&)> set;  // empty when read-only
    // Members that are not reflected fields (an animation controller's param.NAME).
    std::function<Place(const std::string& name)> child;
    std::string text;  // the address up to here, for messages
};

// Turns console addresses into places: @Type, @Type#name, /A/B/C, field walks
// through the reflection tables, built-in members of objects, global.NAME,
// pref.KEY, time.scale and time.now.
class Address {
public:
    explicit Address(Engine& engine);

    // All throw ConsoleError naming the address and what went wrong.
    Place resolve(const std::string& address);
    Json get(const std::string& address);
    // Writes and returns the value read back from the same place: a rename
    // means the address no longer finds it.
    Json set(const std::string& address, const Json& value);
    // The object an address names (a component names its object).
    GameObject& object(const std::string& address);
    // Follows a reference value to its object or component; others pass through.
    Place follow(const Place& p);

    // Reads value-of-a-reference arguments: paths and addresses.
    RefResolver& resolver();

private:
    class Resolver : public RefResolver {
    public:
        explicit Resolver(Address& a) : a_(a) {}
        GameObject* object(const std::string& path) override;
        bool hasTemplate(const std::string& name) override;

    private:
        Address& a_;
    };

    Place root(const std::string& head, const std::string& full);
    Place byType(const std::string& typeName, const std::string& objectName,
                 const std::string& text);
    Place member(const Place& at, const std::string& name);
    Place element(const Place& at, int index);
    Place objectMember(GameObject& o, const std::string& name, const std::string& text);
    Place fieldPlace(Component& c, const FieldInfo& f, const std::string& text);

    Engine& engine_;
    Resolver resolver_;
};

}  // namespace ct
