#pragma once

namespace ct {

class Prefs;

// Levels the player passed by a skip (a watched video on the fail panel)
// rather than won. One bit per level (bit 0: level 1) under the preference
// "skippedLevels", beside "unlockedLevels", whose meaning stays as it was: a
// skipped level still opens the next one. Levels past the bits of an int are
// never marked. Changes stay in memory until the store is saved.
class SkippedLevels {
public:
    static bool isSkipped(const Prefs& prefs, int level);
    static void markSkipped(Prefs& prefs, int level);
    // Won at last: the mark goes. True when there was one.
    static bool clear(Prefs& prefs, int level);
};

}  // namespace ct
