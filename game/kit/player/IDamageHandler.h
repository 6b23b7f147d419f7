/*
 * Declares how damage reaches a target: TakeDamage receives a shared DamageInfo, and the queries
 * describe what was hit. IAlive is a virtual base, so a class arriving through several interfaces
 * holds it once.
 */
#pragma once

#include <memory>

#include "game/kit/input/KitLinks.h"
#include "game/kit/player/DamageInfo.h"
#include "game/kit/player/EArmorType.h"

namespace Gunline {

// Anything in a level that can be hurt.
class IDamageHandler : public virtual IAlive {
public:
    virtual EArmorType ArmorType() const = 0;
    virtual void SetArmorType(EArmorType type) = 0;
    virtual bool isPlayer() const = 0;
    virtual bool isNPC() const = 0;
    virtual int SurfaceIndex() const = 0;
    virtual std::shared_ptr<DamageInfo> lastDamage() const = 0;
    virtual void TakeDamage(std::shared_ptr<DamageInfo> info) = 0;
};

}  // namespace Gunline
