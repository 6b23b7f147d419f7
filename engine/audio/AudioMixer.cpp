/*
 * Holds a fixed tree of four volume groups and finds them by name for code and for scene fields.
 * Volumes are stored in decibels and become linear factors only when a gain is asked for, by
 * walking from a group up through its parents. Scene fields resolve to pointers into the single
 * main mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/reflect/Json.h"

namespace Engine {

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent())
        gain *= AudioMixer::DbToGain(g->volumeDb);
    return gain;
}

namespace {
// Where Master will stand once the array is built: only the address is taken, nothing is read.
AudioMixerGroup* FirstOf(std::array<AudioMixerGroup, 4>& groups) {
    return groups.data();
}
}  // namespace

// The parent pointers lead into this object's own array, so Master must stay its first element and
// the mixer must stay where it was built.
AudioMixer::AudioMixer()
    : groups{AudioMixerGroup("Master", nullptr), AudioMixerGroup("Music", FirstOf(groups)),
             AudioMixerGroup("SFX", FirstOf(groups)), AudioMixerGroup("Voice", FirstOf(groups))} {}

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) {
    // "Master/SFX" becomes "SFX", while plain "Master" has no slash and passes unchanged.
    if (path.starts_with("Master/"))
        path.remove_prefix(7);
    for (AudioMixerGroup& g : groups) {
        if (g.name() == path)
            return &g;
    }
    return nullptr;
}

const AudioMixerGroup* AudioMixer::FindParameter(std::string_view parameter) const {
    if (!parameter.ends_with("Volume"))
        return nullptr;
    // "SFXVolume" leaves "SFX"; "Volume" is six characters.
    parameter.remove_suffix(6);
    for (const AudioMixerGroup& g : groups) {
        if (g.name() == parameter)
            return &g;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float valueDb) {
    auto* g = const_cast<AudioMixerGroup*>(FindParameter(parameter));
    if (!g)
        return false;
    // NaN would pass through the clamp and spoil every gain below this group, so a value that is
    // not finite becomes 0 dB.
    g->volumeDb = std::isfinite(valueDb) ? std::clamp(valueDb, kSilentDb, kMaxDb) : 0.f;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& valueDb) const {
    const AudioMixerGroup* g = FindParameter(parameter);
    if (!g)
        return false;
    valueDb = g->volumeDb;
    return true;
}

void AudioMixer::ClearVolumes() {
    for (AudioMixerGroup& g : groups)
        g.volumeDb = 0.f;
}

float AudioMixer::DbToGain(float db) {
    // The formula alone gives 0.0001 at -80 dB, so the cut-off makes it true silence. Otherwise
    // -20 dB gives 0.1 and 20 dB gives 10.
    return db <= kSilentDb ? 0.f : std::pow(10.f, db / 20.f);
}

bool FieldCodec<AudioMixerGroup*>::Load(AudioMixerGroup*& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string())
        out = AudioMixer::Main().FindGroup(j.get<std::string>());
    // An unknown name has set out to null by now, so it fails here along with values that are not
    // strings.
    if (!j.is_string() || !out) {
        ctx.Error(j, "expected a mixer group: \"Master\", \"Music\", \"SFX\", \"Voice\" or null");
        return false;
    }
    return true;
}

bool FieldCodec<AudioMixer*>::Load(AudioMixer*& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string() || j.get<std::string>() != AudioMixer::Main().name()) {
        ctx.Error(j, "expected the mixer \"" + AudioMixer::Main().name() + "\" or null");
        return false;
    }
    out = &AudioMixer::Main();
    return true;
}

}  // namespace Engine
