#pragma once

namespace ct {

// Registers the UI component types (canvas, rect transform, text, image,
// slider, button) and the on-screen packages built on them (joystick,
// minimap and its markers).
void registerUi();

}  // namespace ct
