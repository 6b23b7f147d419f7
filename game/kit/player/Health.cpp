/*
 * Keeps a hit point count between 0 and the maximum as damage, healing and regeneration change it,
 * and runs the death that follows when it reaches 0. A hit enters through TakeDamage, which works
 * out the loss and hands it to DecrementHealth; that either restarts the regeneration wait or
 * calls OnDie. OnDie raises its event, then gathers a snapshot from which the spawning step works,
 * at once or after a delay.
 */
#include "game/kit/player/Health.h"

#include <array>

#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/utils/ComponentExtensions.h"
#include "game/kit/utils/EventHandler.h"
#include "game/kit/utils/LevelCache.h"

namespace Gunline {

// What the spawning step needs, taken at death so a delayed spawn still works once the health is gone.
struct Health::DeathSpawn {
    std::vector<Engine::Ref<Engine::GameObject>> deathObjects;
    std::vector<Engine::Ref<Engine::GameObject>> deathDrops;
    bool dropOnlyOnePickup = false;
    Engine::Ref<Engine::GameObject> owner;
    // Centre of the scatter for the drops. The death objects use the pose passed to
    // SpawnDeathObjects instead.
    Engine::Vector3 nativePos{0, 0, 0};
};

int Health::HealthInPercent() const {
    // The casts keep the fraction: 75 of 100 gives 75, where integer division would give 0.
    // Rounding means 1 of 300 shows as 0 although still alive, so use isAlive to test for death.
    return Engine::Mathf::RoundToInt(static_cast<float>(currentHealth) / static_cast<float>(maxHealth) *
                                     100.f);
}

void Health::Start() {
    nativeHealth = currentHealth;
    if (isAlive() && regeneration && currentHealth < maxHealth)
        RestartRegeneration();
}

void Health::OnRespawn() {
    currentHealth = nativeHealth;
}

void Health::TakeDamage(std::shared_ptr<DamageInfo> info) {
    if (!info)
        return;
    DamageHandler::TakeDamage(info);
    DecrementHealth(CalcDamage(info->damage));
    // Raised even when the hit was refused, for example while immortal. On a lethal hit OnDead has
    // already been raised by this point.
    OnDamage.Invoke();
}

bool Health::IncrementHealth(int amount) {
    // There is no alive check here; the regeneration loop makes its own before each wait for a
    // frame.
    if (amount <= 0 || currentHealth >= maxHealth)
        return false;
    currentHealth = Engine::Mathf::Min(maxHealth, currentHealth + amount);
    return true;
}

bool Health::DecrementHealth(int damage) {
    if (immortal)
        return false;
    // Refusing hits at 0 health keeps OnDie to one call per death, so further hits on a dead body
    // spawn nothing more.
    if (damage <= 0 || !isAlive())
        return false;
    // Clamped at 0, so a hit of 25 on 10 health leaves 0, not -15.
    currentHealth = Engine::Mathf::Max(0, currentHealth - damage);
    if (!isAlive()) {
        OnDie();
    } else if (regeneration) {
        // Every accepted hit postpones regeneration by regDelay.
        RestartRegeneration();
    }
    return true;
}

void Health::RestartRegeneration() {
    // The running sequence is stopped first, otherwise two would add health side by side. The name
    // must match the one OnDie stops.
    StopSequence("StartRegeneration");
    StartSequence("StartRegeneration", StartRegeneration());
}

Engine::Sequence Health::StartRegeneration() {
    if (regDelay > 0.f)
        co_await Engine::WaitForSeconds(regDelay);
    // After the wait, regAmount is added each time regInterval of game time has gathered, until the
    // health is full, dead, or regeneration is switched off.
    float gathered = 0.f;
    while (regeneration && regAmount > 0 && isAlive() && !isFull()) {
        co_await Engine::NextFrame();
        gathered += Engine::Time::deltaTime;
        if (gathered < regInterval)
            continue;
        // The remainder is carried over so that steps keep their average pace: with an interval of
        // 1.25, 1.30 gathered leaves 0.05. At most one step is made per frame, and an interval of
        // 0 gives a step every frame.
        gathered = regInterval > 0.f ? gathered - regInterval : 0.f;
        IncrementHealth(regAmount);
    }
}

void Health::OnDie() {
    if (regeneration)
        StopSequence("StartRegeneration");
    // Fixed before OnDead is raised, so a handler that moves the body does not shift the drops.
    nativePos = transform()->position() + Engine::Vector3(0, 0.3f, 0);
    OnDead.Invoke();

    DeathSpawn spawn;
    spawn.deathObjects = deathObjects;
    spawn.deathDrops = deathDrops;
    spawn.dropOnlyOnePickup = dropOnlyOnePickup;
    // There may be no damage record, or an owner that is not a component; spawn.owner then stays
    // empty and the spawning goes on.
    if (m_lastDamage) {
        if (auto* c = dynamic_cast<Engine::Component*>(m_lastDamage->owner.Get()))
            spawn.owner = c->gameObject();
    }
    spawn.nativePos = nativePos;
    // In a delayed spawn the death objects appear where the body is by then, while the drops still
    // scatter around the place of death.
    if (spawnObjectsDelay > 0.f) {
        Engine::Ref<Health> self(this);
        const Engine::Vector3 pos = transform()->position();
        const Engine::Quaternion rot = transform()->rotation();
        ComponentExtensions::RunAction(this, ComponentExtensions::Action([self, spawn, pos, rot] {
                                           // The pose at spawning time; the one at death if the health is
                                           // gone.
                                           const Health* h = self.Get();
                                           SpawnDeathObjects(spawn, h ? h->transform()->position() : pos,
                                                             h ? h->transform()->rotation() : rot);
                                       }),
                                       spawnObjectsDelay);
    } else {
        SpawnDeathObjects(spawn, transform()->position(), transform()->rotation());
    }
}

void Health::SpawnDeathObjects(const DeathSpawn& spawn, Engine::Vector3 position,
                               Engine::Quaternion rotation) {
    const std::array<Engine::Value, 1> ownerArg{Engine::Value(spawn.owner)};
    for (const Engine::Ref<Engine::GameObject>& t : spawn.deathObjects) {
        if (!t)
            continue;
        Engine::GameObject* copy = Engine::Instantiate(t.Get(), position, rotation);
        LevelCache::MoveToCache(copy);
        // Sent before OnSpawn, so the copy is told its owner first.
        EventHandler::Send(copy, "SetOwner", ownerArg);
        EventHandler::Send(copy, "OnSpawn");
    }
    for (const Engine::Ref<Engine::GameObject>& t : spawn.deathDrops) {
        if (!t)
            continue;
        const float x = Engine::Random::Range(-1.f, 1.f);
        // The height offset is never negative, so drops start at or above nativePos: for a body at
        // height 2, between 2.3 and 3.3.
        const float y = Engine::Random::Range(0.f, 1.f);
        const float z = Engine::Random::Range(-1.f, 1.f);
        Engine::GameObject* copy = Engine::Instantiate(t.Get(), spawn.nativePos + Engine::Vector3(x, y, z),
                                                       Engine::Random::rotation());
        LevelCache::MoveToCache(copy);
        EventHandler::Send(copy, "OnSpawn");
        // Reached only after a real drop, since empty entries are skipped above. A list of {empty,
        // A, B} therefore drops A alone.
        if (spawn.dropOnlyOnePickup)
            break;
    }
}

// The health restored on respawn and the drop centre are not listed, as Start and OnDie set them
// at run time.
void Health::Describe(Engine::TypeInfo<Health>& t) {
    t.Base<DamageHandler>()
        .Field("immortal", &Health::immortal)
        .Field("maxHealth", &Health::maxHealth)
        .Field("currentHealth", &Health::currentHealth)
        .Field("regeneration", &Health::regeneration)
        .Field("regAmount", &Health::regAmount)
        .Field("regDelay", &Health::regDelay)
        .Field("regInterval", &Health::regInterval)
        .Field("spawnObjectsDelay", &Health::spawnObjectsDelay)
        .Field("deathObjects", &Health::deathObjects)
        .Field("dropOnlyOnePickup", &Health::dropOnlyOnePickup)
        .Field("deathDrops", &Health::deathDrops)
        .Field("OnDamage", &Health::OnDamage)
        .Field("OnDead", &Health::OnDead)
        .Message("OnRespawn", &Health::OnRespawn);
}

}  // namespace Gunline
