/*
 * Provides a character whose health is two plain numbers that a test may set directly.
 * IncrementHealth and DecrementHealth change `current`, and isAlive, isFull and HealthInPercent
 * are worked out from the numbers at each call. Much of the remaining interface gives fixed
 * answers or does nothing: TakeDamage and Kill, for instance, leave `current` alone.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/kit/player/ICharacter.h"

namespace GameTest {

// A character whose hit points only count (and note when they fall), standing in for the player in
// tests of what hurts or heals it, and for whoever holds the weapons in the weapons' tests.
class StandInHealth : public Engine::Behaviour, public virtual Gunline::ICharacter {
public:
    int current = 100;
    int maximum = 100;
    // Decides both isPlayer and isNPC, which are therefore always opposite.
    bool player = true;
    std::vector<double> bitesAt;  ///< Game time of every decrement.

    Gunline::EArmorType ArmorType() const override { return Gunline::EArmorType::None; }
    void SetArmorType(Gunline::EArmorType) override {}
    bool isAlive() const override { return current > 0; }
    bool isPlayer() const override { return player; }
    bool isNPC() const override { return !player; }
    int SurfaceIndex() const override { return 0; }
    std::shared_ptr<Gunline::DamageInfo> lastDamage() const override { return nullptr; }
    void TakeDamage(std::shared_ptr<Gunline::DamageInfo>) override {}
    bool Immortal() const override { return false; }
    void SetImmortal(bool) override {}
    int MaxHealth() const override { return maximum; }
    void SetMaxHealth(int v) override { maximum = v; }
    int CurrentHealth() const override { return current; }
    bool Regeneration() const override { return false; }
    void SetRegeneration(bool) override {}
    int RegAmount() const override { return 0; }
    void SetRegAmount(int) override {}
    float RegDelay() const override { return 0; }
    void SetRegDelay(float) override {}
    float RegInterval() const override { return 0; }
    void SetRegInterval(float) override {}
    int HealthInPercent() const override {
        // The casts keep the fraction: 45 of 60 gives 0.75 and so 75, where integer division would
        // give 0. `maximum` must not be zero.
        return Engine::Mathf::RoundToInt(static_cast<float>(current) / static_cast<float>(maximum) * 100.f);
    }
    bool isFull() const override { return current >= maximum; }
    // Does not stop at `maximum`: 90 + 20 gives 110, and isFull still holds because it tests for
    // at least the maximum.
    bool IncrementHealth(int amount) override {
        current += amount;
        return true;
    }
    // May go below zero, which isAlive also counts as dead. Each call adds one time whatever the
    // amount, so the gaps between entries are the intervals between bites.
    bool DecrementHealth(int amount) override {
        current -= amount;
        bitesAt.push_back(Engine::Time::time);
        return true;
    }
    Engine::Transform* m_Transform() const override { return transform(); }
    Engine::AudioSource* m_Audio() const override { return nullptr; }
    bool isActive() const override { return true; }
    void SetActive(bool) override {}
    void Kill() override {}
    void PlayPainEffect() override {}
    static void Describe(Engine::TypeInfo<StandInHealth>&) {}
};

}  // namespace GameTest
