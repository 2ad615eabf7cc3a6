#pragma once

namespace ct {

// Registers the front end's scripts: intro, menu, choice screens, level choice.
void registerFrontend();

}  // namespace ct
