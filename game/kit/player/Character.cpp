/*
 * Gives a character its damage layers, its pain and death sounds and its share of the level's
 * enemy counter. Awake caches the components and the object's layer, which OnEnable then puts on
 * the damage points under the object. Kill leads into OnDie, which switches those points to the
 * death layer, plays the sound and updates the counter before handing over to Health::OnDie.
 */
#include "game/kit/player/Character.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/DamagePoint.h"
#include "game/kit/utils/Audio.h"
#include "game/shared/LevelFlags.h"

namespace Gunline {

void Character::Awake() {
    myTransform = transform();
    // OnEnable puts the damage points back on this layer, so it has to be read before the first
    // switch.
    nativeLayer = gameObject()->layer;
    myAudio = GetComponent<Engine::AudioSource>();
}

void Character::Start() {
    Health::Start();
    Audio::SetupForSFX(myAudio.Get());
    count = 0;
}

void Character::OnEnable() {
    SetDamagePointsLayer(nativeLayer);
}

void Character::SetDamagePointsLayer(int layer) {
    std::vector<DamagePoint*> points;
    gameObject()->GetComponentsInChildren<DamagePoint>(points, true);
    for (DamagePoint* p : points)
        p->gameObject()->layer = layer;
}

void Character::Kill() {
    // Killing a dead character does nothing, so its death is not sounded or counted again.
    if (!isAlive())
        return;
    // Health is set directly, so armour, difficulty and the pain effect play no part.
    currentHealth = 0;
    OnDie();
}

void Character::PlayPainEffect() {
    OnPain.Invoke();
    Engine::AudioSource* source = myAudio.Get();
    // The event has gone out already, so listeners hear of the pain even when there is nothing to
    // play.
    if (painSounds.empty() || !source)
        return;
    source->outputAudioMixerGroup = GameSettings::VoiceOutput();
    source->pitch = Engine::Time::timeScale;
    source->PlayOneShot(Audio::GetRandomClip(painSounds), 1.f);
}

float Character::damageModifierByDifficulty() const {
    return CharacterDamageModifier(GameSettings::DifficultyLevel());
}

void Character::OnDie() {
    SetDamagePointsLayer(deathLayer);
    if (Engine::AudioSource* source = myAudio.Get()) {
        // Cuts off a pain sound still playing, so the death sound is heard alone.
        source->Stop();
        source->outputAudioMixerGroup = GameSettings::VoiceOutput();
        source->pitch = Engine::Time::timeScale;
        if (deathSound)
            source->PlayOneShot(deathSound, 1.f);
    }
    // The count is one static shared by all characters. Setting it to 1 right before the
    // subtraction makes a death take exactly one off, such as 5 to 4, whatever Start left in it.
    count = 1;
    Quorvane::LevelFlags::Enemy_count -= count;
    Health::OnDie();
}

void Character::Describe(Engine::TypeInfo<Character>& t) {
    t.Base<Health>()
        .Field("damageToPain", &Character::damageToPain)
        .Field("percentToPain", &Character::percentToPain)
        .Field("deathSound", &Character::deathSound)
        .Field("painSounds", &Character::painSounds)
        .Field("deathLayer", &Character::deathLayer)
        .Field("OnPain", &Character::OnPain)
        .Message("OnRespawn", &Character::OnRespawn);
}

}  // namespace Gunline
