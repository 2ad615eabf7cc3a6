#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Track.h"

namespace soundgen {

// Every clip the game plays, by file name, each with the recipe that makes it.
class SoundBank {
public:
    struct Clip {
        std::string file;  // name under assets/sounds
        std::string what;  // one line for the listing
        std::function<Track()> make;
    };
    static const std::vector<Clip>& all();

    static Track click();
    static Track punch();
    struct Shot {
        float seconds, decay, brightness, thumpFrom, thumpTo, thump, echo;
        unsigned seed;
    };
    static Track shot(const Shot& s);
    static Track explosion();
    static Track missileLaunch();
    static Track death(float pitchFrom, float pitchTo, float formant1, float formant2,
                       float seconds, unsigned seed);
    static Track heartbeat();
    static Track carEngine();
    static Track potionBubble();
    static Track thunder();
    static Track transformWhoosh();
};

}  // namespace soundgen
