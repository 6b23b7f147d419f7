/*
 * Holds the kit's options in one lazily loaded instance and passes changes on to whatever shows or
 * plays them. A setter stores the value first and then updates the HUD, the weapons manager or the
 * audio mixer, skipping any that is absent. The HUD options also depend on the pause state kept by
 * GNLInputManager, whose Start calls UpdateMixerVolumes to bring the mixer in line with the loaded
 * values.
 */
#include "game/kit/input/GameSettings.h"

#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/input/KitLinks.h"

namespace Gunline {

namespace {

// Null until the first use and again after Reset; instance() fills it in.
GameSettings* current = nullptr;

bool GameIsRunning() {
    return Engine::Runtime::Current() != nullptr;
}

}  // namespace

// Doesn't return null: if loading fails, a function-local default object is used. That object
// lives for the whole run, so values changed on it survive a Reset.
GameSettings& GameSettings::instance() {
    if (!current) {
        current = Engine::Resources::Load<GameSettings>("GameSettings");
        // A missing asset is reported once by the loader; the defaults stand in for it.
        static GameSettings defaults;
        if (!current)
            current = &defaults;
    }
    return *current;
}

void GameSettings::Reset() {
    current = nullptr;
}

void GameSettings::SetShowHud(bool value) {
    GameSettings& s = instance();
    // Outside a running game the new value is dropped, not stored.
    if (value == s.showHud || !GameIsRunning())
        return;
    s.showHud = value;
    // A paused game keeps its HUD hidden; SetPaused reads the stored option on resuming and shows
    // the HUD then.
    if (!GNLInputManager::GameIsPaused()) {
        if (IHudElements* hud = KitLinks::hud.Get())
            hud->SetActive(value);
    }
}

void GameSettings::SetShowCrosshair(bool value) {
    GameSettings& s = instance();
    if (value == s.showCrosshair || !GameIsRunning())
        return;
    s.showCrosshair = value;
    // Hiding goes straight to the HUD, while showing goes through the weapons manager.
    if (value) {
        if (IWeaponsManager* weapons = KitLinks::weapons.Get())
            weapons->UpdateHud(true);
    } else if (IHudElements* hud = KitLinks::hud.Get()) {
        hud->HideCrosshair();
    }
}

void GameSettings::SetDamageIndication(EDamageIndication value) {
    instance().damageIndication = value;
    if (value == EDamageIndication::OFF) {
        if (IHudElements* hud = KitLinks::hud.Get())
            hud->ResetCrosshairColor();
    }
}

// Stores the value and forwards it only if it differs. The loaded value therefore needs
// UpdateMixerVolumes to reach the mixer the first time.
void GameSettings::SetVolume(float& stored, EVolumeType type, float value) {
    if (value == stored)
        return;
    stored = value;
    SetVolumeByType(type, value);
}

// Without a mixer this does nothing, although SetVolume has already stored the value. The strings
// must match the mixer's exposed parameter names.
void GameSettings::SetVolumeByType(EVolumeType volumeType, float value) {
    Engine::AudioMixer* mixer = MasterMixer();
    if (!mixer)
        return;
    switch (volumeType) {
        case EVolumeType::Master:
            mixer->SetFloat("MasterVolume", value);
            break;
        case EVolumeType::Music:
            mixer->SetFloat("MusicVolume", value);
            break;
        case EVolumeType::SFX:
            mixer->SetFloat("SFXVolume", value);
            break;
        case EVolumeType::Voice:
            mixer->SetFloat("VoiceVolume", value);
            break;
    }
}

// Goes past SetVolume on purpose, as its equality test would skip values that are already stored.
void GameSettings::UpdateMixerVolumes() {
    const GameSettings& s = instance();
    SetVolumeByType(EVolumeType::Master, s.masterVolume);
    SetVolumeByType(EVolumeType::Music, s.musicVolume);
    SetVolumeByType(EVolumeType::SFX, s.sfxVolume);
    SetVolumeByType(EVolumeType::Voice, s.voiceVolume);
}

void GameSettings::Describe(Engine::TypeInfo<GameSettings>& t) {
    t.Field("showHud", &GameSettings::showHud)
        .Field("showCrosshair", &GameSettings::showCrosshair)
        .Field("damageIndication", &GameSettings::damageIndication)
        .Field("difficultyLevel", &GameSettings::difficultyLevel)
        .Field("invertLookX", &GameSettings::invertLookX)
        .Field("invertLookY", &GameSettings::invertLookY)
        .Field("lookSensitivity", &GameSettings::lookSensitivity)
        .Field("masterVolume", &GameSettings::masterVolume)
        .Field("musicVolume", &GameSettings::musicVolume)
        .Field("sfxVolume", &GameSettings::sfxVolume)
        .Field("voiceVolume", &GameSettings::voiceVolume)
        .Field("masterMixer", &GameSettings::masterMixer)
        .Field("sfxOutput", &GameSettings::sfxOutput)
        .Field("musicOutput", &GameSettings::musicOutput)
        .Field("voiceOutput", &GameSettings::voiceOutput);
}

}  // namespace Gunline
