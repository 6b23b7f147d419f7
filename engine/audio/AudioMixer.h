#pragma once

#include <array>
#include <string_view>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

// The game's mixer: Master with Music, SFX and Voice below it. Each group's volume is exposed by
// name in decibels ("MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume"). It lives for the
// whole run, so pointers to its groups stay valid.
class AudioMixer {
public:
    static constexpr float kSilentDb = -80.f;
    static constexpr float kMaxDb = 20.f;

    static AudioMixer& Main();

    const std::string& name() const { return mixerName; }
    AudioMixerGroup* master() { return &groups[0]; }
    // "SFX" or the path "Master/SFX"; null when there is no such group.
    AudioMixerGroup* FindGroup(std::string_view nameOrPath);

    // Exposed parameters, clamped to -80..20 dB; false for an unknown name.
    bool SetFloat(std::string_view parameter, float valueDb);
    bool GetFloat(std::string_view parameter, float& valueDb) const;
    void ClearVolumes();  ///< Every group back to 0 dB.

    static float DbToGain(float db);

private:
    AudioMixer();
    const AudioMixerGroup* FindParameter(std::string_view parameter) const;

    std::string mixerName = "Main";
    std::array<AudioMixerGroup, 4> groups;
};

// Scene fields name a group ("SFX", "Master/Voice") or the mixer ("Main"); null for none.
template <>
struct FieldCodec<AudioMixerGroup*> : PlainCopy<AudioMixerGroup*> {
    static bool Load(AudioMixerGroup*& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<AudioMixer*> : PlainCopy<AudioMixer*> {
    static bool Load(AudioMixer*& out, const Json& j, LoadContext& ctx);
};

}  // namespace Engine
