/*
 * Synthesises the game's clips sample by sample from sine waves, seeded noise and filters. A
 * typical recipe walks time t in steps of kDt, shapes its layers with decay() or pluck(), then
 * saturates, normalizes and fades the track. Fading comes last because normalize() subtracts the
 * mean, which would lift faded ends off zero again. The looping recipes skip the fade, since it
 * would be heard as a dip at the seam. Seeds are fixed, so adding or reordering noise draws
 * changes how a clip sounds. all() ties the recipes to file names.
 */
#include "SoundBank.h"

#include <algorithm>
#include <cmath>

#include "Filter.h"
#include "FunkLoop.h"
#include "Noise.h"
#include "WavFile.h"

namespace soundgen {

namespace {

// Starts at 1 and falls to about 0.37 at t = tau, and to about 0.05 at three times tau.
float decay(float t, float tau) { return std::exp(-t / tau); }
// Rises over `attack` seconds, then decays with time constant `tau`.
float pluck(float t, float attack, float tau) {
    // The two halves meet at 1 when t equals `attack`, so the envelope has no step there.
    return t < attack ? t / attack : decay(t - attack, tau);
}
}  // namespace

Track SoundBank::click() {
    Track tr(0.045f);
    Noise n(11);
    float phase = 0.0f;
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += 2.0f * kPi * 1800.0f * kDt;
        // The noise dies four times faster than the tone, so it colours just the first instant of
        // the tick.
        tr[i] = 0.8f * std::sin(phase) * decay(t, 0.006f) + 0.4f * n.white() * decay(t, 0.0015f);
    }
    tr.normalize(0.7f);
    tr.fadeEdges(0.0005f, 0.005f);
    return tr;
}

Track SoundBank::punch() {
    Track tr(0.3f);
    Noise n(23);
    Filter lp(0.6f);
    float phase = 0.0f;
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The phase is summed step by step because the pitch moves: 165 Hz at the start, about 89
        // Hz after 0.03 s, settling towards 45 Hz. Computing sin(2 * pi * f * t) with a changing f
        // would bend the pitch wrongly.
        phase += 2.0f * kPi * (45.0f + 120.0f * decay(t, 0.03f)) * kDt;
        lp.step(n.white(), 900.0f + 2500.0f * decay(t, 0.01f));
        tr[i] = 1.2f * std::sin(phase) * pluck(t, 0.002f, 0.07f) +
                1.5f * lp.low() * pluck(t, 0.001f, 0.02f);
    }
    tr.saturate(2.0f);
    tr.normalize(0.9f);
    tr.fadeEdges(0.0005f, 0.03f);
    return tr;
}

// Builds a gunshot from three layers, low noise, high noise and a falling sine, into `dry`, then
// mixes in the echoes. The envelopes scale with s.decay: the crack lasts a quarter of it and the
// thump one and a half times it.
Track SoundBank::shot(const Shot& s) {
    Track tr(s.seconds);
    Noise n(s.seed);
    Filter body(0.7f), crack(0.5f);
    float phase = 0.0f;
    // Kept apart from the track so that the echoes read the plain shot. Adding them in place would
    // echo the echoes too.
    std::vector<float> dry(tr.size());
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float w = n.white();
        body.step(w, 400.0f + s.brightness * decay(t, s.decay * 0.5f));
        crack.step(w, 3000.0f);
        phase += 2.0f * kPi * (s.thumpTo + (s.thumpFrom - s.thumpTo) * decay(t, 0.02f)) * kDt;
        dry[i] = 1.4f * body.low() * pluck(t, 0.0008f, s.decay) +
                 0.8f * crack.high() * pluck(t, 0.0003f, s.decay * 0.25f) +
                 s.thump * std::sin(phase) * pluck(t, 0.001f, s.decay * 1.5f);
    }
    // A street gives a couple of late reflections.
    for (size_t i = 0; i < tr.size(); ++i) {
        float v = dry[i];
        for (int k = 1; k <= 3; ++k) {
            // One lag unit is 0.045 s, cut down to 992 samples, so the reflections come 992, 1984
            // and 2976 samples late. With an echo of 0.3 their gains are 0.3, 0.075 and about
            // 0.033.
            const size_t lag =
                static_cast<size_t>(k) * static_cast<size_t>(0.045f * WavFile::kRate);
            // The check also keeps the unsigned i - lag from wrapping round at the start of the
            // clip.
            if (i >= lag) v += dry[i - lag] * s.echo / static_cast<float>(k * k);
        }
        tr[i] = v;
    }
    tr.saturate(2.5f);
    tr.normalize(0.9f);
    tr.fadeEdges(0.0003f, s.seconds * 0.3f);
    return tr;
}

Track SoundBank::explosion() {
    Track tr(2.4f);
    // The sparks draw a varying number of values, so they have their own generator and leave the
    // rumble's noise sequence untouched.
    Noise n(41), sparks(43);
    Filter rumble(0.6f), mid(0.8f);
    float phase = 0.0f;
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float w = n.white();
        rumble.step(w, 150.0f + 1800.0f * decay(t, 0.25f));
        mid.step(w, 1200.0f);
        phase += 2.0f * kPi * (28.0f + 50.0f * decay(t, 0.15f)) * kDt;
        float v = 2.5f * rumble.low() * pluck(t, 0.004f, 0.6f) +
                  0.6f * mid.band() * pluck(t, 0.002f, 0.12f) +
                  1.0f * std::sin(phase) * pluck(t, 0.003f, 0.35f);
        // Debris crackle: sparse clicks thinning out.
        if (sparks.unit() < 0.004f * decay(t, 0.7f)) v += sparks.white() * 0.8f;
        tr[i] = v;
    }
    tr.saturate(1.8f);
    tr.normalize(0.95f);
    tr.fadeEdges(0.001f, 0.6f);
    return tr;
}

Track SoundBank::missileLaunch() {
    Track tr(1.3f);
    Noise n(47);
    Filter bp(2.0f);
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The filter frequency glides from 2500 down to 800 during the first second, and min()
        // holds it there for the remaining 0.3 s.
        bp.step(n.white(), 2500.0f - 1700.0f * std::min(1.0f, t / 1.0f));
        tr[i] = bp.band() * pluck(t, 0.03f, 0.5f) + 0.3f * n.white() * pluck(t, 0.01f, 0.08f);
    }
    tr.normalize(0.8f);
    tr.fadeEdges(0.002f, 0.3f);
    return tr;
}

// Makes a cry by sending a buzzing source through two resonant filters. `k` runs from 0 to 1 over
// the clip and drives the pitch glide, the sinking formants and the fade-out, so a longer clip
// stretches them all. For example, 150 to 85 Hz passes 117.5 Hz at the halfway point, before the
// vibrato.
Track SoundBank::death(float pitchFrom, float pitchTo, float formant1, float formant2,
                       float seconds, unsigned seed) {
    Track tr(seconds);
    Noise n(seed);
    Filter f1(6.0f), f2(5.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float k = t / seconds;
        // The vibrato swings the gliding pitch by 3 percent either way, six times a second.
        const float pitch = (pitchFrom + (pitchTo - pitchFrom) * k) *
                            (1.0f + 0.03f * std::sin(2.0f * kPi * 6.0f * t));
        // Here the phase counts cycles, not radians, and is wrapped into 0 to 1 so that 2 * phase
        // - 1 gives the saw directly.
        phase += pitch * kDt;
        phase -= std::floor(phase);
        // A rough glottal buzz (saw plus breath), shaped by two vowel formants.
        const float src = (2.0f * phase - 1.0f) + 0.25f * n.white();
        f1.step(src, formant1 * (1.0f - 0.2f * k));
        f2.step(src, formant2 * (1.0f - 0.15f * k));
        // A 0.03 s rise, then a squared fall that is down to a quarter at the halfway point and
        // reaches zero at the end.
        const float env = std::min(1.0f, t / 0.03f) * (1.0f - k) * (1.0f - k);
        tr[i] = (f1.band() + 0.6f * f2.band()) * env;
    }
    tr.saturate(0.8f);
    tr.normalize(0.85f);
    tr.fadeEdges(0.005f, 0.1f);
    return tr;
}

Track SoundBank::heartbeat() {
    // One beat per second; loops.
    Track tr(1.0f, true);
    // Adds one thump of 0.25 s starting at `at` seconds. Its pitch starts at one and a half times
    // `hz` and quickly drops to it.
    auto thump = [&](float at, float hz, float gain) {
        float phase = 0.0f;
        for (size_t i = 0; i < static_cast<size_t>(0.25f * WavFile::kRate); ++i) {
            const float t = static_cast<float>(i) * kDt;
            phase += 2.0f * kPi * hz * (1.0f + 0.5f * decay(t, 0.02f)) * kDt;
            tr.add(static_cast<size_t>(at * WavFile::kRate) + i,
                   gain * std::sin(phase) * pluck(t, 0.008f, 0.05f));
        }
    };
    thump(0.0f, 50.0f, 1.0f);
    // The second beat starts just after the first one's 0.25 s have run out and is over by 0.51 s,
    // so nothing wraps and the rest of the second is the pause.
    thump(0.26f, 62.0f, 0.7f);
    tr.saturate(1.5f);
    tr.normalize(0.9f);
    return tr;
}

Track SoundBank::carEngine() {
    // Two seconds that loop: firing rate, wobble and noise all repeat whole
    // numbers of times, and the noise is crossfaded over the seam.
    const float seconds = 2.0f;
    Track tr(seconds, true);
    Noise n(53);
    Filter lp(0.9f), hiss(0.5f);
    const size_t len = tr.size();
    // Twice the loop's length, so that each loop position has two noise samples to blend.
    std::vector<float> noise(len * 2);
    for (size_t i = 0; i < noise.size(); ++i) {
        lp.step(n.white(), 300.0f);
        noise[i] = lp.low();
    }
    float phase = 0.0f;
    const float fire = 40.0f;  // 80 firings in the loop
    // Two passes: the first only settles the filter, so the seam starts from
    // the state the loop ends in.
    for (size_t j = 0; j < 2 * len; ++j) {
        const size_t i = j % len;
        const float t = static_cast<float>(i) * kDt;
        // Taken from t rather than summed, so rounding cannot build up and both passes see the
        // same phase. Over 2 s the firing makes 80 cycles, the wobble 6 and the half rate 40.
        // Changing a rate or the length must keep these whole.
        phase = fire * t - std::floor(fire * t);
        const float wobble = 1.0f + 0.15f * std::sin(2.0f * kPi * 3.0f * t);
        // Each firing a quick thump; harmonics of the half rate give the lope.
        const float pulse = std::exp(-phase * 6.0f) + 0.3f * std::sin(2.0f * kPi * fire * 0.5f * t);
        const float mix = static_cast<float>(i) / static_cast<float>(len);
        // At i = 0 this is noise[len], and at the end it is almost purely noise[len - 1]. Those
        // two are neighbours in the filtered noise, so jumping back to the start continues it
        // smoothly.
        const float rough = noise[i + len] * (1.0f - mix) + noise[i] * mix;
        hiss.step(pulse, 600.0f);
        if (j >= len) tr[i] = wobble * (0.8f * hiss.low() + 1.5f * rough);
    }
    tr.saturate(1.5f);
    tr.normalize(0.7f);
    return tr;
}

Track SoundBank::potionBubble() {
    Track tr(1.6f);
    Noise n(61);
    float at = 0.02f;
    // Bubbles start 0.03 to 0.15 s apart but last 0.09 to 0.24 s, so they can overlap, and add()
    // sums them. The last one starts before 1.35 s and so ends within the 1.6 s track.
    while (at < 1.35f) {
        const float f0 = 250.0f + 600.0f * n.unit();
        const float len = 0.03f + 0.05f * n.unit();
        const float gain = 0.4f + 0.6f * n.unit();
        float phase = 0.0f;
        // Runs for three times `len`, by which point the envelope is down to roughly 0.0025 and
        // the cut is not heard as a click.
        for (size_t i = 0; i < static_cast<size_t>(len * 3.0f * WavFile::kRate); ++i) {
            const float t = static_cast<float>(i) * kDt;
            // A bubble's pitch rises as it closes.
            phase += 2.0f * kPi * f0 * (1.0f + 1.5f * t / len) * kDt;
            tr.add(static_cast<size_t>(at * WavFile::kRate) + i,
                   gain * std::sin(phase) * pluck(t, 0.002f, len * 0.5f));
        }
        at += 0.03f + 0.12f * n.unit();
    }
    tr.normalize(0.8f);
    tr.fadeEdges(0.002f, 0.2f);
    return tr;
}

Track SoundBank::thunder() {
    Track tr(3.6f);
    Noise n(71), lfo(73);
    Filter crack(0.6f), roll(0.7f), swell(0.5f);
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float w = n.white();
        crack.step(w, 2500.0f);
        roll.step(w, 120.0f + 500.0f * decay(t, 0.8f));
        // Slow random swells make the roll tumble.
        swell.step(lfo.white() * 40.0f, 6.0f);
        // The swell is folded to positive values and sits on a floor of 0.6, so the roll varies
        // but never drops out.
        const float tumble = 0.6f + std::fabs(swell.low());
        tr[i] = 0.9f * crack.high() * pluck(t, 0.001f, 0.06f) +
                3.0f * roll.low() * tumble * pluck(t, 0.08f, 1.2f);
    }
    tr.saturate(1.6f);
    tr.normalize(0.95f);
    tr.fadeEdges(0.001f, 0.8f);
    return tr;
}

Track SoundBank::transformWhoosh() {
    const float seconds = 2.2f;
    Track tr(seconds);
    Noise n(83);
    Filter bp(3.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float k = t / seconds;
        const float sweep = std::sin(kPi * k);  // up and back down
        // Squaring keeps the sweep low for longer at both ends: 200 at the start, 1800 a quarter
        // of the way in, 3400 in the middle.
        bp.step(n.white(), 200.0f + 3200.0f * sweep * sweep);
        phase += 2.0f * kPi * (220.0f + 660.0f * k) * kDt;
        // The product of the two sines sounds at 0.5 and 2.5 times the base pitch, 110 and 550 Hz
        // at the start. Do not wrap `phase` at 2 * pi: the 1.5 multiple would flip sign at each
        // wrap.
        const float shimmer = std::sin(phase) * std::sin(phase * 1.5f) * 0.25f;
        tr[i] = (bp.band() + shimmer) * sweep;
    }
    tr.normalize(0.85f);
    tr.fadeEdges(0.01f, 0.1f);
    return tr;
}

// The table is built on the first call and kept, so the reference stays valid. A clip is
// synthesised when its `make` is called, not when the table is built.
const std::vector<SoundBank::Clip>& SoundBank::all() {
    static const std::vector<Clip> clips = {
        {"click.wav", "button click", [] { return click(); }},
        {"punch.wav", "punch thud", [] { return punch(); }},
        {"pistol_shot.wav", "handgun shot",
         [] {
             // The values go by position in Shot: 0.45 s long, 0.05 s decay, brightness 3500, a
             // thump from 180 to 70 Hz at level 0.6, echo 0.3, seed 101. Reordering the struct's
             // fields would silently change the guns.
             return shot({0.45f, 0.05f, 3500.0f, 180.0f, 70.0f, 0.6f, 0.3f, 101});
         }},
        {"smg_shot.wav", "SMG shot",
         [] {
             return shot({0.22f, 0.025f, 4500.0f, 220.0f, 90.0f, 0.4f, 0.15f, 103});
         }},
        {"shotgun_shot.wav", "shotgun blast",
         [] {
             return shot({0.8f, 0.12f, 2200.0f, 130.0f, 45.0f, 1.0f, 0.35f, 107});
         }},
        {"rifle_shot.wav", "assault rifle shot",
         [] {
             return shot({0.4f, 0.04f, 4800.0f, 200.0f, 60.0f, 0.5f, 0.25f, 109});
         }},
        {"explosion.wav", "explosion", [] { return explosion(); }},
        {"missile_launch.wav", "missile launch", [] { return missileLaunch(); }},
        {"cop_death.wav", "police officer's death cry",
         [] { return death(150.0f, 85.0f, 650.0f, 1100.0f, 0.9f, 113); }},
        {"civilian_death.wav", "civilian's death cry",
         [] { return death(420.0f, 260.0f, 850.0f, 1400.0f, 1.0f, 127); }},
        {"heartbeat.wav", "heartbeat (loops)", [] { return heartbeat(); }},
        {"car_engine.wav", "car engine idle (loops)", [] { return carEngine(); }},
        {"potion_bubble.wav", "intro: the potion bubbling", [] { return potionBubble(); }},
        {"thunder.wav", "intro: thunder", [] { return thunder(); }},
        {"transform_whoosh.wav", "intro: the transformation", [] { return transformWhoosh(); }},
        {"music_loop.wav", "background music (loops)", [] { return FunkLoop::render(); }},
    };
    return clips;
}

}  // namespace soundgen
