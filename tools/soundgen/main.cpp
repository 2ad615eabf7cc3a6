// soundgen: writes every sound clip of the game into a folder as 16-bit mono
// WAV. Same output on every run; nothing is downloaded.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "SoundBank.h"
#include "WavFile.h"

// Returns 0 on success, 1 when a folder or file cannot be written and 2 for a bad argument.
// Arguments are parsed in full before anything is written.
int main(int argc, char** argv) {
    std::string out = std::string(CROAKTOWN_SOURCE_DIR) + "/assets/sounds";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing --out with no folder after it fails this test and ends up as an unknown
        // argument.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: soundgen [--out DIR] [--list]\n"
                         "Writes the game's sound clips into DIR (default: the source tree's "
                         "assets/sounds).\n";
            return 0;
        } else {
            std::cerr << "soundgen: unknown argument '" << a << "' (try --help)\n";
            return 2;
        }
    }
    // Listing reads names and descriptions without calling `make`, so it synthesises nothing and
    // creates no folder.
    if (list) {
        for (const auto& c : soundgen::SoundBank::all())
            std::cout << c.file << "\t" << c.what << "\n";
        return 0;
    }
    // With an error code the call reports failure instead of throwing; a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::cerr << "soundgen: cannot create " << out << ": " << ec.message() << "\n";
        return 1;
    }
    size_t total = 0;
    for (const auto& c : soundgen::SoundBank::all()) {
        const soundgen::Track t = c.make();
        std::string why;
        if (!soundgen::WavFile::write((std::filesystem::path(out) / c.file).string(), t.samples(),
                                      &why)) {
            // The first failure ends the run, leaving the clips written before it in place.
            std::cerr << "soundgen: " << why << "\n";
            return 1;
        }
        // Worked out, not read from disk: a 44-byte WAV header plus two bytes per sample, so the
        // 992-sample click counts 2028 bytes.
        total += 44 + t.size() * 2;
        std::cout << c.file << "  " << t.seconds() << " s  (" << c.what << ")\n";
    }
    std::cout << "soundgen: " << soundgen::SoundBank::all().size() << " clips, " << total / 1024
              << " KiB in " << out << "\n";
    return 0;
}
