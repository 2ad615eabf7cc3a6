#pragma once

namespace ct {

class Console;

// Adds the UI commands to a console: `press ADDR` (a touch on a button;
// refused when hidden or not interactable), `buttons` (what can be pressed
// now and what it calls), `minimap` (the markers on the map) and `fade` (the
// screen fade's amount). Also puts the UI system in place from the first frame.
void installUiCommands(Console& console);

}  // namespace ct
