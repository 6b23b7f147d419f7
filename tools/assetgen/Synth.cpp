/*
 * Builds a sound by adding layers into one mono buffer of floats and encodes the result as a
 * 16-bit WAV. Tones, noise and voices are placed by start time in seconds and summed, so layers
 * may overlap; a ring is a stack of tones. Noise and voices draw from the same random generator,
 * so reordering them changes the samples. Once all layers are in, a loop is folded to its length
 * first and normalised after, because folding can raise the peak; encoding comes last.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Assetgen {

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Gives the share of the remaining distance a one-pole low-pass moves towards its input per
// sample: near 0 for a low cutoff, near 1 for a high one.
float OnePole(float cutoff) {
    return 1.f - std::exp(-kTau * cutoff / static_cast<float>(Synth::kRate));
}

// A resonant band-pass (the usual biquad recipe) for formants.
class Band {
public:
    Band(float centre, float q) {
        // The recipe's middle input coefficient is zero for a band-pass, so no b1 is kept, and the
        // rest are divided by a0 up front. The centre must lie below half the sample rate and q
        // above 0.
        const float w = kTau * centre / static_cast<float>(Synth::kRate);
        const float alpha = std::sin(w) / (2.f * q);
        const float a0 = 1.f + alpha;
        b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.f * std::cos(w) / a0, a2 = (1.f - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // Older values must move before newer ones overwrite them. Because of this history, each
        // sound needs its own Band.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

private:
    float b0, b2, a1, a2;
    float x1 = 0.f, x2 = 0.f, y1 = 0.f, y2 = 0.f;
};

// Decay is the time constant: after that many seconds the level is down to 37 percent. An attack
// of 0 starts at full level and avoids dividing by zero.
float Envelope(float t, float length, float attack, float decay) {
    const float rise = attack > 0.f ? std::min(1.f, t / attack) : 1.f;
    const float tail = std::min(1.f, (length - t) / 0.01f);  // No click at the cut.
    return rise * std::exp(-t / decay) * std::max(0.f, tail);
}

}  // namespace

// Grows the buffer with silence as needed, so layers need no length in advance. Growing may move
// the samples, so don't hold the reference across another call.
float& Synth::At(size_t i) {
    if (i >= samples.size())
        samples.resize(i + 1, 0.f);
    return samples[i];
}

void Synth::Tone(float start, float length, float f0, float f1, float level, float decay, Wave wave,
                 float attack) {
    const auto first = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    float phase = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Glides by equal ratios, not equal steps: from 400 to 100 Hz the halfway pitch is 200.
        // Both frequencies must be above 0.
        const float f = f0 * std::pow(f1 / f0, t / length);
        // Summing the phase sample by sample keeps the wave continuous while the pitch changes;
        // the wrap to 0..1 is what the wave shapes below rely on.
        phase += f / kRate;
        phase -= std::floor(phase);
        float v = 0.f;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTau * phase);
                break;
            case Wave::Saw:
                v = 2.f * phase - 1.f;
                break;
            case Wave::Square:
                v = phase < 0.5f ? 1.f : -1.f;
                break;
            case Wave::Triangle:
                v = 4.f * std::abs(phase - 0.5f) - 1.f;
                break;
        }
        At(first + i) += v * level * Envelope(t, length, attack, decay);
    }
}

void Synth::Noise(float start, float length, float lowCut, float highCut, float level, float decay,
                  float attack) {
    const auto first = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    // A cut of 0 or less switches that filter off: the high one then passes its input unchanged,
    // the low one is skipped.
    const float lowA = lowCut > 0.f ? OnePole(lowCut) : 0.f;
    const float highA = highCut > 0.f ? OnePole(highCut) : 1.f;
    float low = 0.f, high = 0.f, high2 = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float white = random.Range(-1.f, 1.f);
        high += highA * (white - high);
        high2 += highA * (high - high2);  // Two poles make the top roll off audibly.
        // This follows the part below lowCut, which is then subtracted to leave the band above it.
        low += lowA * (high2 - low);
        const float v = lowCut > 0.f ? high2 - low : high2;
        At(first + i) += v * level * Envelope(t, length, attack, decay);
    }
}

void Synth::Ring(float start, float length, const std::vector<float>& partials, float level, float decay) {
    // Higher partials are quieter and die sooner: the third gets a third of the level and its
    // decay divided by 1.8. Each also sinks 0.2 percent in pitch.
    for (size_t k = 0; k < partials.size(); ++k)
        Tone(start, length, partials[k], partials[k] * 0.998f, level / static_cast<float>(k + 1),
             decay / (1.f + 0.4f * static_cast<float>(k)));
}

void Synth::Voice(float start, float length, float f0, float f1, float formant1, float formant2, float level,
                  float roughness) {
    const auto first = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    Band band1(formant1, 3.f), band2(formant2, 4.f);
    float phase = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / length;
        // Pitch rises to its peak a third of the way in, then falls to f1.
        const float contour =
            u < 0.3f ? f0 * (1.f + 0.25f * u / 0.3f) : f0 * 1.25f + (f1 - f0 * 1.25f) * (u - 0.3f) / 0.7f;
        const float vibrato =
            1.f + 0.02f * std::sin(kTau * 5.5f * t) + roughness * 0.08f * random.Range(-1.f, 1.f);
        phase += contour * vibrato / kRate;
        phase -= std::floor(phase);
        const float buzz = 2.f * phase - 1.f;
        // Pulses the loudness 28 times a second, between 1 and 1 - roughness; a roughness of 0
        // leaves the buzz steady.
        const float growl = 1.f - roughness * 0.5f * (1.f + std::sin(kTau * 28.f * t));
        const float breath = random.Range(-1.f, 1.f) * 0.25f * roughness;
        const float shaped = band1(buzz * growl + breath) * 1.f + band2(buzz * growl + breath) * 0.6f;
        // Fades in over 60 ms and out in a straight line over the last 35 percent, reaching zero
        // at the end.
        const float env = std::min(1.f, t / 0.06f) * std::min(1.f, (length - t) / (length * 0.35f));
        At(first + i) += shaped * level * env;
    }
}

void Synth::Normalize(float peak) {
    float loudest = 0.f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale by, and dividing by it would spoil every sample.
    if (loudest <= 0.f)
        return;
    for (float& s : samples)
        s *= peak / loudest;
}

void Synth::WrapTo(float length) {
    // The length must cover at least one sample, since count is the divisor below. The modulo lets
    // a tail longer than the loop wrap round several times; a buffer that is too short is padded
    // with silence.
    const auto count = static_cast<size_t>(length * kRate);
    for (size_t i = count; i < samples.size(); ++i)
        At(i % count) += samples[i];
    samples.resize(count, 0.f);
}

std::vector<uint8_t> Synth::Wav() const {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFFu));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* text) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(text[k]));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, 2036 here
    // and a file of 2044.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // Clamping first keeps loud samples from overflowing 16 bits and flipping sign; they flatten
    // at 32767 or -32767 instead.
    for (float s : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f))));
    return out;
}

}  // namespace Assetgen
