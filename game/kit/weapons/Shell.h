#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Gunline {

class Firearms;

// A spent case thrown out beside the weapon: it tumbles, clicks on hard contacts, then sinks
// through the ground and goes.
class Shell : public Engine::Behaviour {
public:
    float lifetime = 5.f;                        ///< Seconds before it sinks away. [Limit: >= 0]
    std::shared_ptr<Engine::AudioClip> hitSFX;   ///< Played on a hard contact.
    Engine::Ref<Engine::AudioSource> m_Audio;    ///< Found at launch.
    Engine::Ref<Engine::Rigidbody> m_Rigidbody;  ///< Found at launch.

    // Ejects one shell of the weapon's current ammunition at its shell exit.
    static Shell* SpawnFromWeapon(Firearms* weapon);
    void Configure(Engine::Vector3 outForce);
    void AddTorque(float value);

    void OnCollisionEnter(const Engine::Collision& collision) override;

    static void Describe(Engine::TypeInfo<Shell>& t);

private:
    Engine::Sequence LifeTime();
};

}  // namespace Gunline
