#pragma once

#include "engine/object/Ref.h"
#include "game/kit/player/DamageHandler.h"
#include "game/kit/player/IHealth.h"

namespace Gunline {

// A hit zone of a larger body: scales the hit by its modifier and forwards the same record to the
// body's health, whose armour applies. Its surface index is its own.
class DamagePoint : public DamageHandler {
public:
    float damageModifier = 1.f;
    Engine::Ref<IHealth> m_Health;  ///< Found on the first frame on this object or its parents.

    void Start() override;
    std::shared_ptr<DamageInfo> lastDamage() const override;
    bool isAlive() const override;
    bool isPlayer() const override;
    bool isNPC() const override;
    // Multiplies the caller's record in place, then hands it on.
    void TakeDamage(std::shared_ptr<DamageInfo> info) override;

    static void Describe(Engine::TypeInfo<DamagePoint>& t);

private:
    bool checkHealth() const;
};

}  // namespace Gunline
