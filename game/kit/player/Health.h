#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/GNLEvent.h"
#include "game/kit/player/DamageHandler.h"
#include "game/kit/player/IHealth.h"

namespace Gunline {

// Hit points with armour, regeneration, death and what a death leaves behind.
class Health : public DamageHandler, public virtual IHealth {
public:
    bool immortal = false;
    int maxHealth = 100;  ///< [Limit: > 0]
    int currentHealth = 75;
    bool regeneration = false;
    int regAmount = 1;          ///< Hit points per regeneration step.
    float regDelay = 2.f;       ///< Seconds after the last hit before regeneration begins.
    float regInterval = 1.25f;  ///< Seconds between regeneration steps.
    float spawnObjectsDelay = 0.f;
    std::vector<Engine::Ref<Engine::GameObject>> deathObjects;  ///< Templates created where it dies.
    bool dropOnlyOnePickup = false;
    std::vector<Engine::Ref<Engine::GameObject>> deathDrops;  ///< Pickup templates dropped at death.
    GNLEvent OnDamage;                                        ///< Raised after each TakeDamage.
    GNLEvent OnDead;       ///< Raised at death, before anything is spawned.
    int nativeHealth = 0;  ///< currentHealth on the first frame; OnRespawn restores it.

    bool Immortal() const override { return immortal; }
    void SetImmortal(bool value) override { immortal = value; }
    int MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int value) override { maxHealth = value; }
    int CurrentHealth() const override { return currentHealth; }
    bool Regeneration() const override { return regeneration; }
    void SetRegeneration(bool value) override { regeneration = value; }
    int RegAmount() const override { return regAmount; }
    void SetRegAmount(int value) override { regAmount = value; }
    float RegDelay() const override { return regDelay; }
    void SetRegDelay(float seconds) override { regDelay = seconds; }
    float RegInterval() const override { return regInterval; }
    void SetRegInterval(float seconds) override { regInterval = seconds; }
    int HealthInPercent() const override;
    bool isFull() const override { return currentHealth >= maxHealth; }
    void Start() override;
    virtual void OnRespawn();
    bool IncrementHealth(int amount) override;
    bool DecrementHealth(int damage) override;
    virtual void OnDie();

    bool isAlive() const override { return currentHealth > 0; }
    void TakeDamage(std::shared_ptr<DamageInfo> info) override;

    static void Describe(Engine::TypeInfo<Health>& t);

protected:
    Engine::Sequence StartRegeneration();
    void RestartRegeneration();

private:
    struct DeathSpawn;
    static void SpawnDeathObjects(const DeathSpawn& spawn, Engine::Vector3 position,
                                  Engine::Quaternion rotation);

    Engine::Vector3 nativePos{0, 0, 0};
};

}  // namespace Gunline
