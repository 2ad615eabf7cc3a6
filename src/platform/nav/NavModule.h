#pragma once

namespace ct {

// Registers the navigation component types (agents, mesh surfaces).
void registerNav();

}  // namespace ct
