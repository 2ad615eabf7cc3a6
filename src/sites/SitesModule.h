#pragma once

namespace ct {

// Registers the mission-site scripts.
void registerSites();

}  // namespace ct
