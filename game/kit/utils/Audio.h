#pragma once

#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector.h"

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine

namespace Gunline {

// One-shot sounds and sound-effect set-up.
class Audio {
public:
    // Routed to the settings' sound-effect output, no play on creation, no loop, fully 3-D,
    // pitch = the game time scale (so paused sounds stand still).
    static void SetupForSFX(Engine::AudioSource* m_Audio);
    // A "GNL_OneShotSound" object under the level cache playing `clip` once at `position`; it is
    // destroyed after `lifetime` seconds (the clip's length when lifetime <= 0 and there is a clip).
    static Engine::Transform* PlayClipAtPoint(const std::shared_ptr<Engine::AudioClip>& clip,
                                              Engine::Vector3 position, float lifetime = 0.f);
    // A uniformly random element; none for an empty array.
    static std::shared_ptr<Engine::AudioClip> GetRandomClip(
        std::span<const std::shared_ptr<Engine::AudioClip>> clipsArray);
};

}  // namespace Gunline
