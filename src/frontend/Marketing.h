#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

namespace ct {

// The row of cross-promotion buttons: each shows its game's icon and opens
// that game's store page.
class Marketing : public Component {
public:
    std::vector<Ref<Image>> buttons;
    std::vector<std::string> icons;  // sprites
    std::vector<std::string> links;  // store package identifiers

    static void reflect(TypeBuilder<Marketing>& t);

    void start() override;

    void marketingLink(int val);
};

}  // namespace ct
