/*
 * Builds each ambience loop from layers of random noise, tones and voices and saves it as a WAV
 * with a shared manifest. Write goes through the bed table in order; a bed's function adds its
 * layers to a fresh Synth, which is then wrapped to the loop length, normalised and written. The
 * layers of a bed draw from one random generator in turn, so adding, removing or reordering draws
 * changes what follows in that bed.
 */
#include "tools/assetgen/AmbienceBank.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/JsonNumber.h"
#include "tools/assetgen/Synth.h"

namespace Assetgen {

namespace {

using W = Synth::Wave;
constexpr float kLength = AmbienceBank::kLength;

// A bed of wind that never drops out: overlapping swells of low noise, so every second carries some.
void Wind(Synth& s, Engine::RandomGenerator& random, float level, float highCut) {
    // Swells of 4 s begin 1.5 s apart, so they overlap. The starts at -2 and -0.5 are both moved
    // to 0 to fill the opening, and the last one, at 19, runs past the end until the bed is
    // wrapped.
    for (float at = -2.f; at < kLength; at += 1.5f)
        s.Noise(std::max(at, 0.f), 4.f, 60.f, highCut * random.Range(0.7f, 1.2f),
                level * random.Range(0.6f, 1.f), 1.6f, 1.2f);
}

void Birdsong(Synth& s, Engine::RandomGenerator& random, int phrases) {
    for (int i = 0; i < phrases; ++i) {
        // Even seven notes at the widest spacing end after 6 * 0.14 + 0.12 = 0.96 s, inside the
        // second kept free here.
        float at = random.Range(0.f, kLength - 1.f);
        const float pitch = random.Range(2200.f, 3800.f);
        for (int n = 0, notes = random.Range(3, 7); n < notes; ++n, at += random.Range(0.07f, 0.14f))
            s.Tone(at, 0.12f, pitch * random.Range(0.9f, 1.15f), pitch * random.Range(0.7f, 1.3f), 0.18f,
                   0.04f, W::Sine, 0.01f);
    }
}

void Cicadas(Synth& s, Engine::RandomGenerator& random, int bursts) {
    for (int i = 0; i < bursts; ++i) {
        const float at = random.Range(0.f, kLength - 3.f), pitch = random.Range(4200.f, 5200.f);
        // About 56 short ticks make a burst, each weaker than the one before: the level falls from
        // 0.1 to about 0.02.
        for (float t = 0.f; t < 2.5f; t += 0.045f)
            s.Noise(at + t, 0.035f, pitch * 0.9f, pitch * 1.1f, 0.1f * (1.f - t / 3.f), 0.015f, 0.005f);
    }
}

void FarCalls(Synth& s, Engine::RandomGenerator& random, int calls, float pitch) {
    for (int i = 0; i < calls; ++i)
        s.Voice(random.Range(0.f, kLength - 2.f), 1.4f, pitch, pitch * 0.7f, 500.f, 1100.f, 0.08f, 0.6f);
}

void Frogs(Synth& s, Engine::RandomGenerator& random, int croaks) {
    for (int i = 0; i < croaks; ++i) {
        // The third pulse ends 0.26 s after the start, so a croak fits in the half second left.
        const float at = random.Range(0.f, kLength - 0.5f), pitch = random.Range(180.f, 320.f);
        for (int n = 0; n < 3; ++n)
            s.Tone(at + 0.09f * static_cast<float>(n), 0.08f, pitch, pitch * 0.85f, 0.2f, 0.03f, W::Square,
                   0.005f);
    }
}

// The name becomes the file name, and make adds the layers.
struct Bed {
    std::string name;
    std::function<void(Synth&, Engine::RandomGenerator&)> make;
};

}  // namespace

void AmbienceBank::Write(OutputTree& out) {
    using Json = nlohmann::ordered_json;
    const std::vector<Bed> beds{
        {"valley",
         [](Synth& s, Engine::RandomGenerator& r) {
             Wind(s, r, 0.35f, 900.f);
             Birdsong(s, r, 22);
             FarCalls(s, r, 2, 120.f);
         }},
        {"canyon",
         [](Synth& s, Engine::RandomGenerator& r) {
             Wind(s, r, 0.5f, 600.f);
             Cicadas(s, r, 6);
             FarCalls(s, r, 3, 80.f);
         }},
        {"swamp",
         [](Synth& s, Engine::RandomGenerator& r) {
             Wind(s, r, 0.25f, 500.f);
             Frogs(s, r, 40);
             Cicadas(s, r, 4);
             Birdsong(s, r, 5);
         }},
    };
    Json list = Json::array();
    // Beds take seeds 7100, 7101 and 7102 by position, so inserting one earlier in the table
    // changes the sound of those after it.
    uint64_t seed = 7100u;
    for (const Bed& bed : beds) {
        Synth synth(seed);
        Engine::RandomGenerator random(seed++);
        bed.make(synth, random);
        // Wrapping comes first so that the level is set on the finished loop, and the length
        // listed below is the wrapped one.
        synth.WrapTo(kLength);
        synth.Normalize(0.6f);
        const std::string path = "sounds/ambience/" + bed.name + ".wav";
        out.Write(path, synth.Wav());
        list.push_back({{"file", path}, {"length", Millis(synth.Length())}});
    }
    out.Write("sounds/ambience/manifest.json",
              Json{{"sampleRate", Synth::kRate}, {"sounds", list}}.dump(2) + "\n");
}

}  // namespace Assetgen
