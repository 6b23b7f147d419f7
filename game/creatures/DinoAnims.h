#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Engine {
class Animation;
class AnimationClip;
class AudioClip;
class Texture;
}  // namespace Engine

namespace Quorvane {

// A dinosaur on show: every 3 s it plays one of its clips, picked at random, with one of its calls.
// The call sounds whatever the sound setting, as the showcase is there to be heard.
class DinoAnims : public Engine::Behaviour {
public:
    bool isPlayAnim = false;                                    ///< The next clip may start.
    std::vector<std::shared_ptr<Engine::AnimationClip>> anims;  ///< Played by name. [Limit: at least one]
    std::vector<std::shared_ptr<Engine::AudioClip>> attackSnd;  ///< [Limit: at least one]
    // Kept for the scenes that set them; the showcase does not read them.
    std::vector<std::shared_ptr<Engine::Texture>> body;
    Engine::Vector3 dest{0.f};
    Engine::Vector3 targetDir{0.f};
    Engine::Vector3 newDir{0.f};

    void Start() override;
    void Update() override;

    static void Describe(Engine::TypeInfo<DinoAnims>& t);

private:
    Engine::Sequence Showcase();

    Engine::Ref<Engine::Animation> anim;
};

}  // namespace Quorvane
