#pragma once

namespace ct {

class Console;

// Adds the ad and analytics commands to a console: `ads`, `adfill KIND on|off`,
// `adresult Finished|Skipped|Failed` and `events`.
void installSdkCommands(Console& console);

}  // namespace ct
