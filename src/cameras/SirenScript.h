#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Siren lights: the first two objects of `siren` take turns every 0.1 s for
// as long as the object lives.
class SirenScript : public Component {
public:
    std::vector<Ref<GameObject>> siren;

    static void reflect(TypeBuilder<SirenScript>& t);

    void start() override;
    void first();
    void second();
};

}  // namespace ct
