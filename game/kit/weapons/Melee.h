#pragma once

#include "game/kit/weapons/WeaponBase.h"

namespace Gunline {

// The knife: a strike is a short sphere sweep in front of the muzzle, one per trigger pull.
class Melee : public WeaponBase {
public:
    float damage = 45.f;                        ///< Kit damage of a strike.
    float hitForce = 50.f;                      ///< Push of a struck loose body.
    float swayRange = 1.3f;                     ///< Length of the sweep. [Limit: >= 0]
    float swayRadius = 0.25f;                   ///< Radius of the sweep. [Limit: > 0]
    Engine::Ref<Engine::GameObject> hitEffect;  ///< Impact effect template.

    void Start() override;
    void StartShooting() override;
    void FinalStageShooting() override;

    static void Describe(Engine::TypeInfo<Melee>& t);
};

}  // namespace Gunline
