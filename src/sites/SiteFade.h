#pragma once

namespace ct {

// A site's fade to black (s), and the wait after it before what follows is shown.
inline constexpr float kSiteFade = 1.5f;
inline constexpr float kSiteAfterFade = 1.2f;

}  // namespace ct
