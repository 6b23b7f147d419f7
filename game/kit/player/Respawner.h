#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/GNLEvent.h"
#include "game/kit/player/ESpawnMode.h"

namespace Engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace Engine

namespace Gunline {

class EmptyHost;

// Makes its object come back a random while after it was taken: hidden meanwhile, counted down by a
// timer object of its own under the level cache.
class Respawner : public Engine::Behaviour {
public:
    ESpawnMode spawnMode = ESpawnMode::StartPosition;
    float minRespawnTime = 15.f;                  ///< Seconds. [Limit: >= 0]
    float maxRespawnTime = 20.f;                  ///< Seconds. [Limit: >= minRespawnTime]
    std::shared_ptr<Engine::AudioClip> spawnSFX;  ///< Played where it comes back.
    bool smoothScale = false;                     ///< Grow back from 10 % of its size.
    float scaleSpeed = 5.f;
    GNLEvent RespawnStarted;
    GNLEvent RespawnEnded;

    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Vector3 nativePosition{0.f, 0.f, 0.f};
    Engine::Quaternion nativeRotation{1.f, 0.f, 0.f, 0.f};
    float progress = 1.f;  ///< Fraction of the wait elapsed; 1 when idle.
    int seconds = 0;       ///< Whole seconds left, rounded.

    // Without a Respawner on `bodyObj` it is destroyed after `delay`; with one it is hidden and
    // brought back by a timer object named "respawTimerOf-" + its name.
    static void StartRespawn(Engine::GameObject* bodyObj, float delay);

    void Awake() override;
    void Start() override;

    static void Describe(Engine::TypeInfo<Respawner>& t);

private:
    void TakeNativePose();
    static Engine::Sequence ReturnSequence(Engine::Ref<Respawner> self, Engine::Ref<EmptyHost> host,
                                           float delay);
};

}  // namespace Gunline
