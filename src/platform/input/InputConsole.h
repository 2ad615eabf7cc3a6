#pragma once

namespace ct {

class Console;

// Adds the input commands to a console: `key NAME` (down and up in the next
// frame, so it reads as released there) and `axis NAME VALUE` (holds an axis
// until changed; `axis NAME off` lets it go). Also puts the input system in
// place from the first frame.
void installInputCommands(Console& console);

}  // namespace ct
