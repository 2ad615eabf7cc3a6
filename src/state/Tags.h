#pragma once
#include "platform/core/Tag.h"

// The game's tags, interned once, for the scripts that test them on every
// contact and every step.
namespace ct::tags {

inline const Tag Player{"Player"};
inline const Tag Traffic{"Traffic"};
inline const Tag Human{"Human"};
inline const Tag Vehicle{"Vehicle"};
inline const Tag Enemy{"Enemy"};
inline const Tag target{"target"};
inline const Tag Node{"Node"};
inline const Tag Fire{"Fire"};
inline const Tag Finish{"Finish"};
inline const Tag dest{"dest"};
inline const Tag boss1{"boss1"};
inline const Tag boss2{"boss2"};
inline const Tag cash{"cash"};
inline const Tag store{"store"};
inline const Tag cooldown{"cooldown"};
inline const Tag Start{"Start"};
inline const Tag End{"End"};
inline const Tag basket{"basket"};
inline const Tag sand{"sand"};
inline const Tag stone{"stone"};
inline const Tag roller{"roller"};
inline const Tag Grass{"Grass"};
inline const Tag Water{"Water"};
inline const Tag obstacle{"obstacle"};
inline const Tag pole{"pole"};

}  // namespace ct::tags
