/*
 * Declares the options and the static accessors through which the rest of the kit reads and
 * changes them. Each accessor goes through instance(), so the first call of any of them loads the
 * asset. Setters with a visible or audible effect are defined in the source file, while the inline
 * ones mostly just store the value.
 */
#pragma once

#include <cstdint>

#include "engine/audio/AudioMixer.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Gunline {

enum class EDamageIndication : int32_t { OnlyCharacters = 0, ForAll = 1, OFF = 2 };
enum class EDifficultyLevel : int32_t { Easy = 0, Normal = 1, Hard = 2, Delta = 3, Extreme = 4 };
// SetVolumeByType has one case per value; a new type needs a case there and a line in
// UpdateMixerVolumes.
enum class EVolumeType : int32_t { Master = 0, Music = 1, SFX = 2, Voice = 3 };

// The kit's options, read from resources/GameSettings.json on first use and kept for the run.
// Changes made while playing are not written back anywhere.
class GameSettings {
public:
    // These initial values are also what the kit runs on when the asset can't be loaded.
    bool showHud = true;
    bool showCrosshair = true;
    EDamageIndication damageIndication = EDamageIndication::ForAll;
    EDifficultyLevel difficultyLevel = EDifficultyLevel::Normal;
    bool invertLookX = false;
    bool invertLookY = false;
    // A plain factor without a sign; inversion is applied separately by the functions below.
    float lookSensitivity = 1.f;
    float masterVolume = 0.f;  ///< Decibels, as the mixer's exposed parameters take them. [Limit: -80..20]
    float musicVolume = 0.f;
    float sfxVolume = 0.f;
    float voiceVolume = 0.f;
    // May be null, in which case the volume options are still stored but nothing is sent to a
    // mixer. The class doesn't delete any of these four pointers.
    Engine::AudioMixer* masterMixer = nullptr;
    Engine::AudioMixerGroup* sfxOutput = nullptr;
    Engine::AudioMixerGroup* musicOutput = nullptr;
    Engine::AudioMixerGroup* voiceOutput = nullptr;

    static GameSettings& instance();
    // Forgets the loaded asset (between tests); the next use loads it again.
    static void Reset();

    static bool ShowHud() { return instance().showHud; }
    // Ignored if the value is unchanged or no game is running, so reading it back may give the old
    // value.
    static void SetShowHud(bool value);
    static bool ShowCrosshair() { return instance().showCrosshair; }
    static void SetShowCrosshair(bool value);
    static EDamageIndication DamageIndication() { return instance().damageIndication; }
    static void SetDamageIndication(EDamageIndication value);
    static EDifficultyLevel DifficultyLevel() { return instance().difficultyLevel; }
    // Stored at once, even outside a running game, and nobody is notified; readers see it on their
    // next query.
    static void SetDifficultyLevel(EDifficultyLevel value) { instance().difficultyLevel = value; }
    static bool InvertLookX() { return instance().invertLookX; }
    static void SetInvertLookX(bool value) { instance().invertLookX = value; }
    static bool InvertLookY() { return instance().invertLookY; }
    static void SetInvertLookY(bool value) { instance().invertLookY = value; }
    static float MasterVolume() { return instance().masterVolume; }
    // The field is passed by reference so that SetVolume can compare the old value with the new
    // one and overwrite it in place.
    static void SetMasterVolume(float value) {
        SetVolume(instance().masterVolume, EVolumeType::Master, value);
    }
    static float MusicVolume() { return instance().musicVolume; }
    static void SetMusicVolume(float value) { SetVolume(instance().musicVolume, EVolumeType::Music, value); }
    static float SFXVolume() { return instance().sfxVolume; }
    static void SetSFXVolume(float value) { SetVolume(instance().sfxVolume, EVolumeType::SFX, value); }
    static float VoiceVolume() { return instance().voiceVolume; }
    static void SetVoiceVolume(float value) { SetVolume(instance().voiceVolume, EVolumeType::Voice, value); }
    static Engine::AudioMixer* MasterMixer() { return instance().masterMixer; }
    static Engine::AudioMixerGroup* SFXOutput() { return instance().sfxOutput; }
    static Engine::AudioMixerGroup* MusicOutput() { return instance().musicOutput; }
    static Engine::AudioMixerGroup* VoiceOutput() { return instance().voiceOutput; }

    static float InvertLookPosNegValue_X() { return InvertLookX() ? -1.f : 1.f; }
    static float InvertLookPosNegValue_Y() { return InvertLookY() ? -1.f : 1.f; }
    // Combines direction and strength: a sensitivity of 2 gives 2, or -2 when the axis is
    // inverted. GNLInputManager publishes its look values without this factor.
    static float GetLookSensitivityByInvert_X() {
        return InvertLookPosNegValue_X() * instance().lookSensitivity;
    }
    static float GetLookSensitivityByInvert_Y() {
        return InvertLookPosNegValue_Y() * instance().lookSensitivity;
    }

    static void SetVolumeByType(EVolumeType volumeType, float value);
    // Sends the four stored volumes to the mixer whether or not they have changed.
    static void UpdateMixerVolumes();

    static void Describe(Engine::TypeInfo<GameSettings>& t);

private:
    static void SetVolume(float& stored, EVolumeType type, float value);
};

}  // namespace Gunline
