/*
 * Writes a debug line whenever the component is enabled or disabled.
 */
#include "cameras/MyTest.h"

#include "platform/core/Engine.h"

namespace ct {

void MyTest::reflect(TypeBuilder<MyTest>&) {}

void MyTest::onEnable() { logDebug("Screen Enabled"); }
void MyTest::onDisable() { logDebug("Screen Disabled"); }

}  // namespace ct
