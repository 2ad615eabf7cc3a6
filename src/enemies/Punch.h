#pragma once

namespace ct::punch {

// The hero's punch lands through his fist's trigger, told apart by its name;
// each kind of victim takes its own share. All the punch numbers live here.
inline constexpr const char* kHitBox = "hitBox";
inline constexpr int kOfficer = 25;
inline constexpr int kGangEnemy = 22;
inline constexpr int kCivilian = 33;

}  // namespace ct::punch
