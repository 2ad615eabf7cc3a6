#pragma once

namespace ct {

// The police's interest in the hero: the kill counters light stars and let
// more police cars out; a cool-down clears both. The hub holds it (its code is
// with the traffic, in city/); enemies and sites reach it through this.
class WantedLevel {
public:
    // Lights the stars the kill counters have earned, once per pair of kills.
    virtual void handleStars() = 0;
    // Sends the police home and puts the stars out.
    virtual void coolDown() = 0;

protected:
    ~WantedLevel() = default;
};

}  // namespace ct
