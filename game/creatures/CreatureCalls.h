#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector.h"

namespace Engine {
class AudioClip;
}

namespace Quorvane {

// A creature's voice in the world: a call now and then while it roams, and one when it notices the
// player. Heard from where the creature stands, through the sound-effect group, behind "SoundOn".
class CreatureCalls {
public:
    // Its own stream, so calling draws nothing from the game's shared generator.
    void Begin(uint64_t seed);
    // Counts down game time while roaming; calls once the wait is over and draws the next wait.
    void Roam(float dt, const std::vector<std::shared_ptr<Engine::AudioClip>>& calls, Engine::Vector3 at);
    // Calls once on first noticing the player; again only after Forget().
    void Notice(const std::vector<std::shared_ptr<Engine::AudioClip>>& calls, Engine::Vector3 at);
    // The player is out of mind: the next notice calls again.
    void Forget() { noticed = false; }

    // Full loudness within this distance, so a call carries across a valley without shouting next to you.
    static constexpr float kNearDistance = 12.f;
    // Under the guns' shot loudness, which plays at 1.
    static constexpr float kVolume = 0.55f;

private:
    void Call(const std::vector<std::shared_ptr<Engine::AudioClip>>& calls, Engine::Vector3 at);
    float NextWait();

    Engine::RandomGenerator dice;
    float wait = 0.f;  ///< Game seconds until the next roaming call.
    bool noticed = false;
};

}  // namespace Quorvane
