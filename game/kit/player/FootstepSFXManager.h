#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/player/IFootstepSFXManager.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Gunline {

// The player's jump, landing and step sounds, chosen by the surface kind under the feet; the generic
// set covers every kind without an entry of its own.
class FootstepSFXManager : public Engine::Behaviour, public virtual IFootstepSFXManager {
public:
    // One surface kind's clips. A step list needs two clips at least: slot 0 holds the last one used.
    struct SurfaceData {
        std::string name;  ///< Label only.
        int index = 0;     ///< The kind's index in the surface detector's table.
        std::shared_ptr<Engine::AudioClip> jumpingSFX;
        std::shared_ptr<Engine::AudioClip> landingSFX;
        std::vector<std::shared_ptr<Engine::AudioClip>> footstepSounds;
        static void Describe(Engine::TypeInfo<SurfaceData>& t);
    };

    SurfaceData generic;
    std::vector<SurfaceData> surfaces;

    void Awake() override;
    void PlayJumpingSound(const Engine::RaycastHit& hit) override;
    void PlayLandingSound(const Engine::RaycastHit& hit) override;
    void PlayFootStepSound(const Engine::RaycastHit& hit) override;

    // The source the clips play on (the player's own).
    Engine::AudioSource* audioSource() const { return m_Audio.Get(); }

    static void Describe(Engine::TypeInfo<FootstepSFXManager>& t);

private:
    // The first entry for the kind under `hit`, else the generic set; refreshes the source's routing
    // and pitch first.
    SurfaceData& SurfaceFor(const Engine::RaycastHit& hit);
    void PlayOnce(const std::shared_ptr<Engine::AudioClip>& clip);

    Engine::Ref<Engine::AudioSource> m_Audio;
};

// Steps through a clip list so that the same clip never sounds twice in a row: a draw from slots
// 1..n-1, which then swaps into slot 0. Returns the clip drawn, or none for fewer than two clips.
std::shared_ptr<Engine::AudioClip> NextStepClip(std::vector<std::shared_ptr<Engine::AudioClip>>& clips);

}  // namespace Gunline
