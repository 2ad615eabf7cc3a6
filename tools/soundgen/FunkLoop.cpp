/*
 * Synthesises a funk loop bar by bar and returns it as a Track. render() turns the steps of the
 * pattern tables into sample positions and calls a voice function for each hit; the voice computes
 * its sound sample by sample and adds it to the shared track, so overlapping sounds mix. Filters
 * and phases start afresh with each note, but one noise generator runs on through the snares and
 * hats, so adding or reordering those hits alters the noise of later ones. Level shaping comes
 * last, on the full mix.
 */
#include "FunkLoop.h"

#include <cmath>
#include <vector>

#include "Filter.h"
#include "Noise.h"
#include "WavFile.h"

namespace soundgen {

namespace {
// Samples in one sixteenth note, four to a beat. The division drops any fraction, but hits start
// at whole multiples of this value, so the parts stay aligned.
constexpr size_t kStep = WavFile::kRate * 60 / (FunkLoop::kBpm * 4);

// Equal temperament: 12 semitones double the frequency, so 12 gives about 164.8 Hz and 29 about
// 440 Hz.
float hz(int semitonesFromE2) {
    return 82.4069f * std::pow(2.0f, static_cast<float>(semitonesFromE2) / 12.0f);
}

struct Note {
    // `step` counts sixteenths from the start of the bar, `semis` is relative to the bar's chord
    // root, and `length` is in sixteenths.
    int step, semis, length;
    float velocity;
};

// One bar of bass on E; each bar transposes it by the chord of the progression.
const std::vector<Note> kBass = {
    {0, 0, 3, 1.0f},  {3, 12, 1, 0.5f},  {4, 0, 1, 0.8f},   {6, 3, 2, 0.9f},  {8, 5, 2, 0.9f},
    {10, 0, 1, 0.8f}, {11, 10, 1, 0.6f}, {12, 12, 2, 0.8f}, {14, 3, 1, 0.7f}, {15, 4, 1, 0.7f},
};
// Semitones by which each bar's root is raised from E: 5 is A and 7 is B. Only the bass and the
// stabs follow it.
const int kChord[FunkLoop::kBars] = {0, 0, 0, 0, 5, 5, 0, 0, 7, 5};
// The whistle lead over bars 4 to 7: (bar, step, semitones from E2, sixteenths).
struct Lead {
    int bar, step, semis, length;
};
// These pitches are absolute, so a chord change does not move them. Bars count from 0.
const std::vector<Lead> kLead = {
    {4, 0, 29, 6}, {4, 6, 27, 2}, {4, 8, 24, 4}, {4, 12, 22, 4}, {5, 0, 24, 8},  {5, 10, 27, 6},
    {6, 0, 31, 4}, {6, 4, 29, 4}, {6, 8, 27, 4}, {6, 12, 24, 4}, {7, 0, 22, 10}, {7, 12, 24, 4},
};

void bassNote(Track& tr, size_t at, float freq, size_t samples, float vel) {
    Filter lp(2.5f);
    float phase = 0.0f;
    const size_t tail = WavFile::kRate / 50;
    for (size_t i = 0; i < samples + tail; ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += freq * kDt;
        phase -= std::floor(phase);
        const float saw = 2.0f * phase - 1.0f;
        // The cutoff falls towards 180 Hz from a height set by velocity: 1580 Hz at 1.0, 880 Hz at
        // 0.5. Soft notes are thus duller as well as quieter.
        lp.step(saw, 180.0f + 1400.0f * std::exp(-t / 0.06f) * vel);
        float env = std::min(1.0f, t / 0.004f) * (0.6f + 0.4f * std::exp(-t / 0.15f));
        // Fades to nothing over the 20 ms tail, so the note does not end in a click.
        if (i >= samples) env *= 1.0f - static_cast<float>(i - samples) / static_cast<float>(tail);
        tr.add(at + i, 0.55f * vel * env * (lp.low() + 0.5f * std::sin(2.0f * kPi * phase)));
    }
}

void kick(Track& tr, size_t at, float vel) {
    float phase = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(0.3f * WavFile::kRate); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The pitch drops from 158 Hz towards 48 Hz, so the phase is summed sample by sample;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += 2.0f * kPi * (48.0f + 110.0f * std::exp(-t / 0.03f)) * kDt;
        tr.add(at + i, 0.9f * vel * std::sin(phase) * std::exp(-t / 0.12f));
    }
}

void snare(Track& tr, size_t at, float vel, Noise& n) {
    Filter bp(0.8f);
    float phase = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(0.25f * WavFile::kRate); ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += 2.0f * kPi * 190.0f * kDt;
        bp.step(n.white(), 2200.0f);
        // The noise decays half as fast as the 190 Hz tone, so the hit starts with body and ends
        // in rattle.
        tr.add(at + i, vel * (0.5f * bp.band() * std::exp(-t / 0.06f) +
                              0.35f * std::sin(phase) * std::exp(-t / 0.03f)));
    }
}

void hat(Track& tr, size_t at, float vel, float length, Noise& n) {
    Filter hp(0.7f);
    // Runs for four decay times, when the level is down to about 2%: 60 ms for a length of 0.015,
    // 320 ms for 0.08.
    for (size_t i = 0; i < static_cast<size_t>(length * 4.0f * WavFile::kRate); ++i) {
        const float t = static_cast<float>(i) * kDt;
        hp.step(n.white(), 4800.0f);
        tr.add(at + i, 0.22f * vel * hp.high() * std::exp(-t / length));
    }
}

void stab(Track& tr, size_t at, int root, float vel) {
    // A minor seventh an octave and a half up, short and muted like a funk guitar.
    const int chord[] = {12, 15, 19, 22};
    Filter bp(1.5f);
    for (size_t i = 0; i < static_cast<size_t>(0.16f * WavFile::kRate); ++i) {
        const float t = static_cast<float>(i) * kDt;
        float v = 0.0f;
        for (int c : chord) {
            // The pitch is fixed, so the phase can come straight from t without a running sum for
            // each chord note.
            const float p = hz(root + c) * t;
            v += 2.0f * (p - std::floor(p)) - 1.0f;
        }
        bp.step(v, 1400.0f);
        tr.add(at + i, 0.12f * vel * bp.band() * std::min(1.0f, t / 0.003f) * std::exp(-t / 0.05f));
    }
}

void lead(Track& tr, size_t at, float freq, size_t samples) {
    float phase = 0.0f;
    const size_t release = WavFile::kRate / 10;
    for (size_t i = 0; i < samples + release; ++i) {
        const float t = static_cast<float>(i) * kDt;
        // Vibrato that comes in late, like a held synth whistle.
        const float vib =
            1.0f + 0.012f * std::min(1.0f, t / 0.3f) * std::sin(2.0f * kPi * 5.5f * t);
        phase += freq * vib * kDt;
        phase -= std::floor(phase);
        float env = std::min(1.0f, t / 0.04f);
        if (i >= samples)
            env *= 1.0f - static_cast<float>(i - samples) / static_cast<float>(release);
        const float s = std::sin(2.0f * kPi * phase);
        // The cubed sine adds a little third harmonic, so the whistle is not a pure tone.
        tr.add(at + i, 0.13f * env * (s + 0.15f * s * s * s));
    }
}
}  // namespace

Track FunkLoop::render() {
    const size_t bar = 16 * kStep;
    Track tr = Track::ofSamples(kBars * bar, true);
    Noise n(97);
    for (int b = 0; b < kBars; ++b) {
        const size_t start = static_cast<size_t>(b) * bar;
        const int root = kChord[b];
        // Each note is held a quarter step short so that neighbours stay separate: length 1 lasts
        // 0.75 of a step before its tail, length 3 lasts 2.75.
        for (const Note& note : kBass)
            bassNote(tr, start + static_cast<size_t>(note.step) * kStep, hz(root + note.semis),
                     static_cast<size_t>(note.length) * kStep - kStep / 4, note.velocity);
        for (int s : {0, 7, 10})
            kick(tr, start + static_cast<size_t>(s) * kStep, s == 0 ? 1.0f : 0.8f);
        snare(tr, start + 4 * kStep, 1.0f, n);
        snare(tr, start + 12 * kStep, 1.0f, n);
        snare(tr, start + 9 * kStep, 0.25f, n);  // ghost notes
        // The last bar ends in a fill rising through 0.5, 0.65 and 0.8, which leads back into the
        // start of the loop.
        if (b == kBars - 1)
            for (int s : {13, 14, 15})
                snare(tr, start + static_cast<size_t>(s) * kStep, 0.5f + 0.15f * float(s - 13), n);
        else
            snare(tr, start + 15 * kStep, 0.2f, n);
        for (int s = 0; s < 16; ++s) {
            // The hat opens on step 14 of every second bar, starting with bar 1, and rings longer
            // there.
            const bool open = s == 14 && b % 2 == 1;
            hat(tr, start + static_cast<size_t>(s) * kStep, s % 2 == 0 ? 0.9f : 0.45f,
                open ? 0.08f : 0.015f, n);
        }
        stab(tr, start + 2 * kStep, root, 1.0f);
        stab(tr, start + 11 * kStep, root, 0.8f);
    }
    for (const Lead& l : kLead)
        lead(tr, static_cast<size_t>(l.bar) * bar + static_cast<size_t>(l.step) * kStep,
             hz(l.semis), static_cast<size_t>(l.length) * kStep);
    // Saturating changes the peaks, so normalizing comes after it to set the final level.
    tr.saturate(1.2f);
    tr.normalize(0.8f);
    return tr;
}

}  // namespace soundgen
