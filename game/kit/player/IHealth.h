#pragma once

#include "game/kit/player/IDamageHandler.h"

namespace Gunline {

// A damage handler with hit points: the player, and anything else that heals or dies.
class IHealth : public virtual IDamageHandler {
public:
    virtual bool Immortal() const = 0;
    virtual void SetImmortal(bool value) = 0;
    virtual int MaxHealth() const = 0;
    virtual void SetMaxHealth(int value) = 0;
    virtual int CurrentHealth() const = 0;
    virtual bool Regeneration() const = 0;
    virtual void SetRegeneration(bool value) = 0;
    virtual int RegAmount() const = 0;
    virtual void SetRegAmount(int value) = 0;
    virtual float RegDelay() const = 0;
    virtual void SetRegDelay(float seconds) = 0;
    virtual float RegInterval() const = 0;
    virtual void SetRegInterval(float seconds) = 0;
    // Current over maximum hit points in percent, rounded halves to even (1 of 3 gives 33).
    virtual int HealthInPercent() const = 0;
    virtual bool isFull() const = 0;
    // Each returns true when the hit points changed.
    virtual bool IncrementHealth(int amount) = 0;
    virtual bool DecrementHealth(int damage) = 0;
};

}  // namespace Gunline
