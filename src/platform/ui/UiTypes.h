#pragma once

namespace ct {

// Registers the UI component types (canvas, rect transform, text, image,
// slider, button).
void registerUi();

}  // namespace ct
