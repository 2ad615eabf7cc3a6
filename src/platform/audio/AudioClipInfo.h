#pragma once
#include <string>

namespace ct {

// A sound file under assets/sounds as the audio system found it.
struct AudioClipInfo {
    std::string name;
    std::string file;     // empty when no file was found
    float length = 0.0f;  // seconds; 0 when unknown

    bool found() const { return !file.empty(); }
};

}  // namespace ct
