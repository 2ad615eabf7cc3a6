/*
 * Names a label's content, style and touch setting for reflection to read and write.
 */
#include "platform/ui/Text.h"

namespace ct {

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace ct
