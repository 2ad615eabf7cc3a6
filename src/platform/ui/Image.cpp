/*
 * Gives reflection the names under which an image's look, fill and touch settings are read and
 * written.
 */
#include "platform/ui/Image.h"

namespace ct {

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace ct
