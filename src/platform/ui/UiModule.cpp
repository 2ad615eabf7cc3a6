/*
 * Enters the UI component classes in the shared type registry, each under a name that equals its
 * class name.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CompassArrow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ct {

// The registered name is a string of its own: renaming a class in C++ leaves it as it was, and
// anything that looks a type up by name depends on the string, not the class.
void registerUi() {
    types().add<Canvas>("Canvas");
    types().add<RectTransform>("RectTransform");
    types().add<Text>("Text");
    types().add<Image>("Image");
    types().add<Slider>("Slider");
    types().add<Button>("Button");
    types().add<ButtonNavigator>("ButtonNavigator");
    types().add<RowLayout>("RowLayout");
    // The on-screen pieces built on the UI.
    types().add<Minimap>("Minimap");
    types().add<CompassArrow>("CompassArrow");
    types().add<MinimapMarker>("MinimapMarker");
}

}  // namespace ct
