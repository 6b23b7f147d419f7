#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/RandomGenerator.h"

namespace Assetgen {

// A mono sound being built at 22050 Hz out of oscillators, noise, envelopes and simple filters. Every
// layer is added at a start time; the buffer grows to fit.
class Synth {
public:
    static constexpr int kRate = 22050;

    explicit Synth(uint64_t seed) : random(seed) {}

    /// Pitch glides from f0 to f1 (exponentially) while the level decays with time constant `decay`.
    enum class Wave { Sine, Saw, Square, Triangle };
    void Tone(float start, float length, float f0, float f1, float level, float decay, Wave wave = Wave::Sine,
              float attack = 0.002f);
    /// White noise through a band (lowCut..highCut Hz; 0 leaves that side open), decaying with `decay`.
    void Noise(float start, float length, float lowCut, float highCut, float level, float decay,
               float attack = 0.001f);
    /// Several inharmonic partials ringing together: metal, glass, brass.
    void Ring(float start, float length, const std::vector<float>& partials, float level, float decay);
    /// A voice-like buzz: a sawtooth through two resonant formants, with vibrato and a pitch contour.
    void Voice(float start, float length, float f0, float f1, float formant1, float formant2, float level,
               float roughness);

    /// Scales so the loudest sample sits at `peak` (0..1).
    void Normalize(float peak);
    /// Folds everything past `length` seconds back onto the start, so the sound loops without a seam.
    void WrapTo(float length);
    float Length() const { return static_cast<float>(samples.size()) / kRate; }

    /// 16-bit mono PCM WAV file bytes.
    std::vector<uint8_t> Wav() const;

private:
    float& At(size_t i);

    std::vector<float> samples;
    Engine::RandomGenerator random;
};

}  // namespace Assetgen
