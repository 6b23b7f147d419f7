/*
 * Synthesises every sound effect and the menu music from short recipes, then writes them as WAV
 * files with a JSON manifest of their lengths. One function builds an ordered list of path, peak
 * level and recipe; the writer walks it, runs each recipe on a fresh synthesiser, normalises and
 * saves. Seeds are handed out by position in that list, so inserting, removing or moving an entry
 * changes the seed of everything after it. New sounds therefore belong at the end. Small helpers
 * for shots, clicks, clacks and steps are shared between recipes, and creature sounds are all
 * derived from one table of voices.
 */
#include "tools/assetgen/SoundBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/assetgen/JsonNumber.h"
#include "tools/assetgen/Synth.h"

namespace Assetgen {

namespace {

using W = Synth::Wave;

// The recipe only layers sounds onto the synthesiser it is given. The peak is applied afterwards,
// so levels inside a recipe set the balance between its layers, not the final loudness.
struct Sound {
    std::string path;
    float peak;
    std::function<void(Synth&)> make;
};

// A gunshot: the crack of the muzzle, a body of noise and a low thump that drops in pitch.
void Shot(Synth& s, float body, float thump, float cutoff) {
    // The crack is the same for each gun; the other layers stretch with body. The pistol's 0.05
    // gives 0.25 s of noise and a 0.2 s thump falling from 140 to 63 Hz, where the shotgun's 0.11
    // gives 0.55 s of noise.
    s.Noise(0.f, 0.02f, 2500.f, 0.f, 1.f, 0.006f);
    s.Noise(0.f, body * 5.f, 0.f, cutoff, 1.f, body);
    s.Tone(0.f, body * 4.f, thump, thump * 0.45f, 0.9f, body * 1.2f);
    s.Noise(0.04f, body * 6.f, 0.f, cutoff * 0.3f, 0.25f, body * 2.5f,
            0.02f);  // The tail rolling off the hills.
}

// The noise band runs from half to twice the pitch, so 2400 Hz gives 1200 to 4800 Hz. The quieter
// square tone underneath makes the pitch audible.
void Click(Synth& s, float at, float pitch, float level) {
    s.Noise(at, 0.012f, pitch * 0.5f, pitch * 2.f, level, 0.003f);
    s.Tone(at, 0.03f, pitch, pitch * 0.9f, level * 0.4f, 0.008f, W::Square);
}

// The ring's partials are not whole multiples of each other (1930 is about 2.35 times 820), which
// the ear takes for struck metal rather than a note.
void Clack(Synth& s, float at, float level) {
    Click(s, at, 2400.f, level);
    s.Ring(at, 0.15f, {820.f, 1930.f, 3100.f}, level * 0.5f, 0.03f);
}

// The noise is at full level, so thud alone sets how much of the low 90 to 60 Hz knock is heard
// against the scuff.
void Step(Synth& s, float at, float lowCut, float highCut, float length, float thud) {
    s.Noise(at, length, lowCut, highCut, 1.f, length * 0.3f, 0.008f);
    s.Tone(at, length, 90.f, 60.f, thud, length * 0.2f);
}

// One creature's voice as plain numbers; the recipes scale these instead of holding figures for
// each species. The name is also the stem of the file names.
struct Voice {
    const char* name;
    float pitch;    ///< Voice fundamental, Hz.
    float formant;  ///< Main resonance, Hz.
    float rough;    ///< 0 clean .. 1 growling.
    float roarLength;
    float weight;  ///< Footfall heaviness 0..1.
};

// Walked twice below, for the main sounds and again for the calls, so a new row, even at the end,
// shifts the seeds of all the sounds that follow its first set.
constexpr std::array<Voice, 7> kVoices{{{"raptor", 260.f, 1500.f, 0.5f, 1.3f, 0.2f},
                                        {"tyrant", 58.f, 420.f, 1.f, 2.4f, 1.f},
                                        {"triceratops", 95.f, 650.f, 0.6f, 1.8f, 0.8f},
                                        {"stegosaurus", 130.f, 800.f, 0.4f, 1.6f, 0.7f},
                                        {"pteranodon", 720.f, 2400.f, 0.3f, 1.1f, 0.f},
                                        {"hadrosaur", 170.f, 900.f, 0.2f, 2.f, 0.6f},
                                        {"deinonychus", 340.f, 1800.f, 0.6f, 1.f, 0.15f}}};

// The order of the add calls is part of the result, since it decides the seeds.
std::vector<Sound> Sounds() {
    std::vector<Sound> all;
    // Recipes are stored here and run only after this function has returned. They must capture by
    // value; a reference to a loop variable or local would dangle.
    auto add = [&](const std::string& path, float peak, std::function<void(Synth&)> make) {
        all.push_back({path, peak, std::move(make)});
    };

    add("weapons/pistol_shot", 0.9f, [](Synth& s) { Shot(s, 0.05f, 140.f, 3800.f); });
    add("weapons/assault_rifle_shot", 0.9f, [](Synth& s) { Shot(s, 0.04f, 110.f, 4500.f); });
    add("weapons/shotgun_shot", 0.95f, [](Synth& s) { Shot(s, 0.11f, 70.f, 2600.f); });
    add("weapons/crossbow_shot", 0.85f, [](Synth& s) {
        s.Tone(0.f, 0.35f, 210.f, 160.f, 0.8f, 0.08f, W::Triangle);
        s.Tone(0.f, 0.3f, 420.f, 330.f, 0.3f, 0.05f);
        s.Noise(0.f, 0.25f, 300.f, 2500.f, 0.5f, 0.07f, 0.01f);
        Click(s, 0.f, 1800.f, 0.6f);
    });
    add("weapons/knife_swing", 0.75f, [](Synth& s) {
        s.Noise(0.f, 0.35f, 600.f, 3500.f, 1.f, 0.12f, 0.12f);
        s.Noise(0.08f, 0.2f, 1500.f, 6000.f, 0.5f, 0.05f, 0.05f);
    });
    add("weapons/empty_click", 0.7f, [](Synth& s) {
        Click(s, 0.f, 3000.f, 1.f);
        Click(s, 0.05f, 2200.f, 0.6f);
    });
    add("weapons/reload_pistol", 0.8f, [](Synth& s) {
        Clack(s, 0.35f, 0.7f);
        Click(s, 0.9f, 1800.f, 0.6f);
        Clack(s, 0.98f, 1.f);
        s.Noise(1.18f, 0.12f, 800.f, 4000.f, 0.5f, 0.04f, 0.02f);
        Clack(s, 1.32f, 0.9f);
    });
    add("weapons/reload_assault_rifle", 0.8f, [](Synth& s) {
        Clack(s, 0.45f, 0.8f);
        s.Noise(0.55f, 0.2f, 400.f, 2000.f, 0.3f, 0.06f, 0.02f);
        Clack(s, 1.35f, 1.f);
        s.Noise(1.75f, 0.15f, 800.f, 4000.f, 0.5f, 0.05f, 0.03f);
        Clack(s, 1.95f, 1.f);
    });
    // Three rounds go in 0.38 s apart, at 0.55, 0.93 and 1.31 s, before the slide noise at 1.62 s
    // leads into the closing clack.
    add("weapons/reload_shotgun", 0.8f, [](Synth& s) {
        for (int i = 0; i < 3; ++i) {
            const float at = 0.55f + 0.38f * static_cast<float>(i);
            Click(s, at, 1500.f, 0.7f);
            s.Tone(at, 0.08f, 300.f, 220.f, 0.3f, 0.02f);
        }
        s.Noise(1.62f, 0.1f, 500.f, 3000.f, 0.6f, 0.04f, 0.01f);
        Clack(s, 1.72f, 1.f);
    });
    // Nine clicks from 0.35 to 0.91 s climb from 1200 to 1680 Hz while a saw tone rises beneath
    // them, so the tension is heard to build up to the clack at 1.05 s.
    add("weapons/reload_crossbow", 0.75f, [](Synth& s) {
        for (int i = 0; i < 9; ++i)  // The ratchet of the cocking lever.
            Click(s, 0.35f + 0.07f * static_cast<float>(i), 1200.f + 60.f * static_cast<float>(i), 0.5f);
        s.Tone(0.35f, 0.65f, 90.f, 140.f, 0.25f, 0.4f, W::Saw, 0.1f);
        Clack(s, 1.05f, 0.9f);
        s.Noise(1.15f, 0.25f, 800.f, 3000.f, 0.3f, 0.08f, 0.03f);
        Click(s, 1.4f, 2000.f, 0.8f);
    });
    add("weapons/shell_drop", 0.55f, [](Synth& s) {
        // The gaps shrink from 0.13 to 0.08 s and the levels fall as 0.8, 0.4 and 0.27, like a
        // case losing height with each bounce.
        const std::array<float, 3> bounces{0.f, 0.13f, 0.21f};
        for (size_t i = 0; i < bounces.size(); ++i)
            s.Ring(bounces[i], 0.18f, {3150.f, 4720.f, 6080.f}, 0.8f / static_cast<float>(i + 1), 0.05f);
    });
    add("weapons/shotgun_shell_drop", 0.5f, [](Synth& s) {
        s.Tone(0.f, 0.12f, 420.f, 380.f, 0.7f, 0.03f, W::Triangle);
        s.Noise(0.f, 0.08f, 300.f, 2000.f, 0.4f, 0.02f);
        s.Tone(0.16f, 0.1f, 420.f, 380.f, 0.35f, 0.025f, W::Triangle);
    });
    add("weapons/weapon_switch", 0.6f, [](Synth& s) {
        s.Noise(0.f, 0.15f, 800.f, 4000.f, 0.4f, 0.05f, 0.02f);
        Clack(s, 0.12f, 0.8f);
    });
    add("weapons/firemode_switch", 0.5f, [](Synth& s) { Click(s, 0.f, 2600.f, 1.f); });

    add("impacts/dirt", 0.8f, [](Synth& s) {
        s.Tone(0.f, 0.2f, 120.f, 60.f, 0.8f, 0.04f);
        s.Noise(0.f, 0.35f, 0.f, 1500.f, 0.8f, 0.08f);
        s.Noise(0.03f, 0.3f, 1500.f, 5000.f, 0.2f, 0.08f, 0.03f);  // Grit falling back.
    });
    add("impacts/wood", 0.8f, [](Synth& s) {
        Click(s, 0.f, 1800.f, 0.7f);
        s.Ring(0.f, 0.3f, {380.f, 740.f, 1210.f}, 0.9f, 0.05f);
        s.Noise(0.f, 0.15f, 400.f, 3000.f, 0.3f, 0.03f);
    });
    add("impacts/metal", 0.8f, [](Synth& s) {
        Click(s, 0.f, 4000.f, 0.8f);
        s.Ring(0.f, 0.8f, {1240.f, 2870.f, 4410.f, 5900.f}, 0.9f, 0.25f);
    });
    add("impacts/flesh", 0.8f, [](Synth& s) {
        s.Tone(0.f, 0.25f, 95.f, 55.f, 1.f, 0.05f);
        s.Noise(0.f, 0.25f, 0.f, 900.f, 0.7f, 0.05f);
        s.Noise(0.04f, 0.15f, 300.f, 1200.f, 0.25f, 0.04f, 0.02f);
    });

    for (const Voice& sp : kVoices) {
        const std::string base = std::string("creatures/") + sp.name;
        add(base + "_roar", 0.95f, [sp](Synth& s) {
            // The second voice starts at 1.51 times the pitch, just off a pure fifth, so the two
            // rub against each other. For the tyrant they fall from 58 to about 41 Hz and from
            // about 88 to 58 Hz.
            s.Voice(0.f, sp.roarLength, sp.pitch, sp.pitch * 0.7f, sp.formant, sp.formant * 2.3f, 1.f,
                    sp.rough);
            s.Voice(0.05f, sp.roarLength * 0.9f, sp.pitch * 1.51f, sp.pitch, sp.formant * 1.2f,
                    sp.formant * 2.8f, 0.4f, sp.rough);
            // Breath noise follows roughness: level 0.25 for the tyrant but 0.05 for the
            // hadrosaur.
            s.Noise(0.f, sp.roarLength, 100.f, sp.formant * 2.f, 0.25f * sp.rough, sp.roarLength * 0.6f,
                    0.2f);
        });
        add(base + "_bite", 0.9f, [sp](Synth& s) {
            // The voice lasts until 0.3 s, so the snap and thump at 0.22 s land on its tail rather
            // than after a gap.
            s.Voice(0.f, 0.3f, sp.pitch * 1.2f, sp.pitch, sp.formant, sp.formant * 2.f, 0.6f, sp.rough);
            s.Noise(0.22f, 0.06f, 1200.f, 6000.f, 1.f, 0.012f);  // The jaws closing.
            s.Tone(0.22f, 0.15f, 160.f, 70.f, 0.8f, 0.03f);
        });
        add(base + "_hurt", 0.9f, [sp](Synth& s) {
            // Starts well above the normal pitch and drops below it, with less growl than the
            // roar, which keeps the two apart by ear.
            s.Voice(0.f, 0.5f, sp.pitch * 1.6f, sp.pitch * 0.9f, sp.formant * 1.2f, sp.formant * 2.6f, 1.f,
                    sp.rough * 0.7f);
        });
        // A weight of zero means no step file is written at all, as for the pteranodon.
        if (sp.weight > 0.f)
            add(base + "_step", 0.6f + 0.3f * sp.weight, [sp](Synth& s) {
                // Heavier means louder, longer, lower and duller. Weight 1 gives a 0.6 s thump
                // from 40 Hz under noise cut at 1200 * 0 + 600 = 600 Hz; weight 0.2 gives 0.36 s
                // from 72 Hz with the cut at 1560 Hz.
                s.Tone(0.f, 0.3f + 0.3f * sp.weight, 80.f - 40.f * sp.weight, 35.f, 1.f,
                       0.06f + 0.1f * sp.weight);
                s.Noise(0.f, 0.25f, 0.f, 600.f + 1200.f * (1.f - sp.weight), 0.6f, 0.05f);
            });
    }

    // The arguments of Step for one kind of ground, apart from the start time.
    struct Surface {
        const char* name;
        float lowCut, highCut, length, thud;
    };
    constexpr std::array<Surface, 4> kSurfaces{{{"grass", 900.f, 5000.f, 0.16f, 0.15f},
                                                {"dirt", 150.f, 1800.f, 0.13f, 0.45f},
                                                {"rock", 600.f, 4500.f, 0.09f, 0.3f},
                                                {"sand", 300.f, 2600.f, 0.2f, 0.2f}}};
    for (const Surface& surface : kSurfaces)
        for (int variant = 1; variant <= 2; ++variant)
            add("player/step_" + std::string(surface.name) + "_" + std::to_string(variant), 0.5f,
                [surface, variant](Synth& s) {
                    // The second variant only raises the low cut by 15 percent, for grass from 900
                    // to 1035 Hz; its separate seed does the rest of the varying.
                    Step(s, 0.f, surface.lowCut * (variant == 2 ? 1.15f : 1.f), surface.highCut,
                         surface.length, surface.thud);
                    // The std::string makes this a comparison of text rather than of pointers.
                    // Rock adds a click at 2500 or 2800 Hz.
                    if (std::string(surface.name) == "rock")
                        Click(s, 0.005f, 2200.f + 300.f * static_cast<float>(variant), 0.4f);
                });
    // Boards: a hollow knock over a dry scuff, so the tower floor sounds apart from the ground.
    for (int variant = 1; variant <= 2; ++variant)
        add("player/step_wood_" + std::to_string(variant), 0.55f, [variant](Synth& s) {
            // Scales the tone and every partial alike, so the second variant is the same knock 12
            // percent higher.
            const float f = variant == 1 ? 1.f : 1.12f;
            s.Noise(0.f, 0.07f, 700.f, 3500.f, 0.5f, 0.02f, 0.004f);
            s.Tone(0.f, 0.18f, 190.f * f, 150.f * f, 0.9f, 0.05f);
            s.Ring(0.f, 0.2f, {320.f * f, 710.f * f, 1180.f * f}, 0.45f, 0.04f);
        });
    add("player/land_wood", 0.75f, [](Synth& s) {
        s.Tone(0.f, 0.3f, 160.f, 110.f, 1.f, 0.07f);
        s.Ring(0.f, 0.3f, {280.f, 640.f, 1050.f}, 0.5f, 0.06f);
        s.Noise(0.f, 0.12f, 500.f, 3000.f, 0.5f, 0.03f);
    });
    // Taking things: a rising two-note chime for health, a metallic clack for cartridges and guns.
    add("pickups/health", 0.7f, [](Synth& s) {
        // The second note is 1.5 times the first, a perfect fifth, and enters at 0.09 s while the
        // first still sounds.
        s.Tone(0.f, 0.18f, 660.f, 660.f, 0.7f, 0.12f, Synth::Wave::Sine, 0.005f);
        s.Tone(0.09f, 0.3f, 990.f, 990.f, 0.7f, 0.2f, Synth::Wave::Sine, 0.005f);
    });
    add("pickups/ammo", 0.7f, [](Synth& s) {
        Clack(s, 0.f, 0.9f);
        Clack(s, 0.07f, 0.7f);
        s.Ring(0.f, 0.25f, {1800.f, 2900.f, 4100.f}, 0.3f, 0.05f);
    });
    // A gun taken up: a heavy clack, then the bolt run home.
    add("pickups/weapon", 0.7f, [](Synth& s) {
        Clack(s, 0.f, 1.f);
        s.Noise(0.12f, 0.14f, 900.f, 4000.f, 0.5f, 0.06f);
        Clack(s, 0.26f, 0.8f);
        s.Ring(0.26f, 0.3f, {1300.f, 2400.f, 3600.f}, 0.3f, 0.06f);
    });
    add("pickups/respawn", 0.5f, [](Synth& s) {
        s.Tone(0.f, 0.5f, 400.f, 900.f, 0.5f, 0.3f, Synth::Wave::Sine, 0.02f);
        s.Noise(0.f, 0.4f, 2000.f, 8000.f, 0.15f, 0.2f, 0.05f);
    });
    add("player/land", 0.75f, [](Synth& s) {
        s.Tone(0.f, 0.35f, 100.f, 45.f, 1.f, 0.07f);
        s.Noise(0.f, 0.3f, 100.f, 1800.f, 0.9f, 0.06f);
    });
    add("player/jump", 0.5f, [](Synth& s) {
        s.Noise(0.f, 0.25f, 400.f, 2500.f, 0.6f, 0.08f, 0.04f);
        s.Voice(0.02f, 0.18f, 170.f, 150.f, 650.f, 1300.f, 0.5f, 0.2f);
    });
    for (int variant = 1; variant <= 2; ++variant)
        add("player/ladder_" + std::to_string(variant), 0.6f, [variant](Synth& s) {
            // Only the lowest partial moves, from 610 to about 683 Hz, so both variants still
            // sound like the same rung.
            s.Ring(0.f, 0.3f, {610.f * (variant == 2 ? 1.12f : 1.f), 1490.f, 2630.f}, 0.8f, 0.07f);
            s.Noise(0.f, 0.06f, 300.f, 2000.f, 0.4f, 0.015f);
        });
    for (int variant = 1; variant <= 2; ++variant)
        add("player/pain_" + std::to_string(variant), 0.85f, [variant](Synth& s) {
            // Each cry falls to three quarters of its starting pitch: 150 to 112.5 Hz, or 175 to
            // about 131 Hz.
            const float f = variant == 1 ? 150.f : 175.f;
            s.Voice(0.f, 0.38f, f, f * 0.75f, 700.f, 1250.f, 1.f, 0.35f);
        });
    add("player/death", 0.9f, [](Synth& s) {
        s.Voice(0.f, 1.3f, 160.f, 85.f, 620.f, 1100.f, 1.f, 0.4f);
        s.Noise(0.9f, 0.4f, 100.f, 1500.f, 0.4f, 0.1f);  // Falling down.
        s.Tone(0.95f, 0.3f, 90.f, 45.f, 0.5f, 0.06f);
    });

    add("effects/explosion", 0.95f, [](Synth& s) {
        s.Noise(0.f, 0.05f, 1500.f, 0.f, 1.f, 0.015f);
        // The long rumble and falling tone carry the blast; the last of the twelve debris puffs
        // starts at 1.46 s, well inside the 2.2 s of noise.
        s.Noise(0.f, 2.2f, 0.f, 1200.f, 1.f, 0.45f);
        s.Tone(0.f, 1.6f, 70.f, 28.f, 1.f, 0.35f);
        for (int i = 0; i < 12; ++i)  // Debris crackling down.
            s.Noise(0.25f + 0.11f * static_cast<float>(i), 0.05f, 1000.f, 5000.f, 0.12f, 0.015f);
    });
    add("ui/click", 0.6f, [](Synth& s) {
        s.Tone(0.f, 0.06f, 1320.f, 1250.f, 0.8f, 0.015f, W::Triangle);
        Click(s, 0.f, 3500.f, 0.3f);
    });

    // Menu loop: 8 s at 120 beats a minute, A minor, F, C, G; the tails wrap so the loop is seamless.
    add("music/menu_loop", 0.7f, [](Synth& s) {
        constexpr float kBeat = 0.5f;
        // Each row lists its notes from low to high, which the melody below relies on. The rows
        // must stay in step with roots.
        const std::array<std::array<float, 3>, 4> chords{{{220.f, 261.63f, 329.63f},
                                                          {174.61f, 220.f, 261.63f},
                                                          {196.f, 261.63f, 329.63f},
                                                          {196.f, 246.94f, 293.66f}}};
        const std::array<float, 4> roots{110.f, 87.31f, 130.81f, 98.f};
        for (int bar = 0; bar < 4; ++bar) {
            const float at = static_cast<float>(bar) * 4.f * kBeat;
            for (float f : chords[static_cast<size_t>(bar)]) {
                // Chords last 2.3 s in a 2 s bar, so each fades under the slow start of the next.
                s.Tone(at, 2.3f, f, f, 0.12f, 1.6f, W::Saw, 0.25f);
                // The copy tuned 0.3 percent sharp, 220 against 220.66 Hz, beats slowly with the
                // saw and thickens the chord.
                s.Tone(at, 2.3f, f * 1.003f, f * 1.003f, 0.1f, 1.6f, W::Triangle, 0.3f);
            }
            for (int beat = 0; beat < 4; ++beat) {
                const float b = at + static_cast<float>(beat) * kBeat;
                s.Tone(b, 0.45f, roots[static_cast<size_t>(bar)], roots[static_cast<size_t>(bar)], 0.35f,
                       0.25f, W::Triangle, 0.01f);
                if (beat % 2 == 0)
                    s.Tone(b, 0.3f, 120.f, 45.f, 0.7f, 0.08f);  // Drum.
                else
                    s.Tone(b, 0.25f, 190.f, 150.f, 0.35f, 0.06f);  // Tom.
                // A short high tick halfway between beats, 0.25 s after each.
                s.Noise(b + kBeat * 0.5f, 0.05f, 5000.f, 0.f, 0.12f, 0.015f);
            }
            // A short melody on top, one phrase per bar.
            const std::array<float, 4> tune{
                chords[static_cast<size_t>(bar)][2] * 2.f, chords[static_cast<size_t>(bar)][1] * 2.f,
                chords[static_cast<size_t>(bar)][2] * 2.f, chords[static_cast<size_t>(bar)][0] * 2.f};
            // Plays the chord's top, middle, top and bottom notes an octave up, in the first bar
            // about 659, 523, 659 and 440 Hz. Notes last 0.7 s and so overlap by 0.2 s.
            for (int n = 0; n < 4; ++n)
                s.Tone(at + static_cast<float>(n) * kBeat, kBeat * 1.4f, tune[static_cast<size_t>(n)],
                       tune[static_cast<size_t>(n)], 0.08f, 0.3f, W::Sine, 0.01f);
        }
        // Has to come after all the notes, since the last chord runs to 8.3 s. The 8 is four bars
        // of four half-second beats and must change with them.
        s.WrapTo(8.f);
    });

    // Calls, kept after the rest so the older sounds keep their seeds: a roaming call that rises and
    // falls over two phrases, and a short rising bark on noticing the hunter.
    for (const Voice& sp : kVoices) {
        const std::string base = std::string("creatures/") + sp.name;
        add(base + "_call", 0.6f, [sp](Synth& s) {
            // For the tyrant a phrase is 1.32 s; the second begins at 1.12 s, before the first has
            // ended, so the call has no break.
            const float phrase = sp.roarLength * 0.55f;
            s.Voice(0.f, phrase, sp.pitch * 0.9f, sp.pitch * 1.35f, sp.formant * 0.9f, sp.formant * 2.1f,
                    0.8f, sp.rough * 0.5f);
            s.Voice(phrase * 0.85f, phrase * 1.3f, sp.pitch * 1.3f, sp.pitch * 0.75f, sp.formant,
                    sp.formant * 2.2f, 1.f, sp.rough * 0.6f);
            s.Noise(0.f, phrase * 2.f, 150.f, sp.formant * 1.5f, 0.1f * sp.rough, phrase, 0.15f);
        });
        add(base + "_notice", 0.7f, [sp](Synth& s) {
            // The pitch climbs from 1.1 to 1.9 times normal, and a softer, falling second voice
            // joins at 0.4 s, just before the first stops.
            s.Voice(0.f, 0.45f, sp.pitch * 1.1f, sp.pitch * 1.9f, sp.formant * 1.1f, sp.formant * 2.5f, 1.f,
                    sp.rough);
            s.Voice(0.4f, 0.35f, sp.pitch * 1.7f, sp.pitch * 1.2f, sp.formant * 1.2f, sp.formant * 2.4f, 0.6f,
                    sp.rough * 0.8f);
        });
    }
    return all;
}

}  // namespace

// A failed write does not stop the loop; the output tree keeps the first error for the caller to
// read.
void SoundBank::Write(OutputTree& out) {
    using Json = nlohmann::ordered_json;
    // Starting from an explicit array makes an empty list come out as [] rather than null, and the
    // ordered type keeps the keys in the order given here.
    Json list = Json::array();
    uint64_t seed = 31u;
    for (const Sound& sound : Sounds()) {
        // A new synthesiser for each sound keeps samples and random state from carrying over.
        Synth synth(seed++);
        sound.make(synth);
        // Must follow the whole recipe and precede Wav, so that the saved samples are the scaled
        // ones.
        synth.Normalize(sound.peak);
        const std::string path = "sounds/" + sound.path + ".wav";
        out.Write(path, synth.Wav());
        list.push_back({{"file", path}, {"length", Millis(synth.Length())}});
    }
    // Written last because it needs the length of every finished sound.
    out.Write("sounds/manifest.json", Json{{"sampleRate", Synth::kRate}, {"sounds", list}}.dump(2) + "\n");
}

}  // namespace Assetgen
