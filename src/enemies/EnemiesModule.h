#pragma once

namespace ct {

// Registers the script types of the people who fight or flee the hero
// (officers, gangsters, civilians, runners, hand pins), and the game's hooks
// into the shooter package: its AI's kill count and pause, and bullet hits.
void registerEnemies();

}  // namespace ct
