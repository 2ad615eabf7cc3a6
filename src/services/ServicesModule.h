#pragma once

namespace ct {

// Registers the ad and analytics scripts.
void registerServices();

}  // namespace ct
