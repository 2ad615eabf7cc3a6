/*
 * Packs the skip marks into one stored integer and reads it afresh on each call, so no second copy
 * can go stale.
 */
#include "state/SkippedLevels.h"

#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

namespace {
constexpr int kBits = 31;  // the sign bit is left alone
// Level 3 gives 1u << 2, which is 4; levels below 1 or above 31 give 0, so they read as not
// skipped and cannot be marked.
unsigned bitOf(int level) { return level >= 1 && level <= kBits ? 1u << (level - 1) : 0u; }
unsigned stored(const Prefs& prefs) {
    return static_cast<unsigned>(prefs.getInt(GameConstants::skippedLevels, 0));
}
}  // namespace

bool SkippedLevels::isSkipped(const Prefs& prefs, int level) {
    return (stored(prefs) & bitOf(level)) != 0;
}

void SkippedLevels::markSkipped(Prefs& prefs, int level) {
    if (!bitOf(level) || isSkipped(prefs, level)) return;
    prefs.setInt(GameConstants::skippedLevels, static_cast<int>(stored(prefs) | bitOf(level)));
}

bool SkippedLevels::clear(Prefs& prefs, int level) {
    if (!isSkipped(prefs, level)) return false;
    prefs.setInt(GameConstants::skippedLevels, static_cast<int>(stored(prefs) & ~bitOf(level)));
    return true;
}

}  // namespace ct
