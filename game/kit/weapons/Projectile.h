#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/weapons/Shell.h"

namespace Engine {
class AudioClip;
class AudioSource;
struct Collision;
}  // namespace Engine

namespace Gunline {

class Firearms;
class ICharacter;
class Shell;

enum class EProjectileType : int32_t { Simple = 0, Ballistic = 1 };
enum class EProjectileSubType : int32_t { Bullet = 0, Arrow = 1, Throw = 2, Rocket = 3 };
enum class EResetModes : int32_t { UpdateStart = 0, UpdateEnd = 1 };

// One bullet, pellet, arrow, thrown object or rocket. Each physics step it looks 1000 units ahead
// for a dinosaur to hit at once, then rays its own path so nothing thin is ever passed.
class Projectile : public Engine::Behaviour {
public:
    EProjectileType type = EProjectileType::Simple;  ///< Rewritten for thrown objects and rockets.
    EProjectileSubType subType = EProjectileSubType::Bullet;
    float damage = 65.f;                                 ///< The firing weapon's addDamage joins it.
    float speed = 75.f;                                  ///< Units/s or launch impulse; 200 join it.
    float lifetime = 2.f;                                ///< Seconds until it explodes or vanishes.
    Engine::Ref<Engine::GameObject> explosionObject;     ///< When set, every end is an explosion.
    Engine::Ref<Engine::GameObject> decalObject;         ///< Impact effect template.
    Engine::Ref<Shell> shellObject;                      ///< Case the weapon ejects for this ammunition.
    std::shared_ptr<Engine::AudioClip> sound;            ///< Rocket flight loop; thrown contact sound.
    bool impactAfterHit = false;                         ///< Thrown: explode on first contact.
    Engine::Vector3 noise{0.f};                          ///< Rocket: per-step wobble, degrees.
    EResetModes resetAngles = EResetModes::UpdateStart;  ///< Rocket: when launch angles come back.
    bool movement = false;                               ///< From launch until the impact.
    int hitMask = 1;                                     ///< Replaced by the weapon's at launch.
    Engine::Ref<ICharacter> owner;                       ///< Who fired.
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::RaycastHit hitInfo;  ///< The last hit; pointers valid in its step.
    Engine::Vector3 nextPosition{0.f};
    Engine::Vector3 prevPosition{0.f};
    Engine::Vector3 defaultAnges{0.f};            ///< Rocket: local angles at launch.
    Engine::Ref<Engine::AudioSource> m_Audio;     ///< Thrown objects and rockets only.
    bool time_frez = false;                       ///< An arrow saw an enemy: slow motion.
    Engine::Ref<Engine::GameObject> bloodEffect;  ///< Spawned where an "Enemy" is hit.

    // Creates and launches one projectile from the weapon's current slot at its muzzle.
    static Projectile* SpawnFromWeapon(Firearms* weapon);

    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnDisable() override;

    // Explodes when an explosion template is set; false otherwise.
    bool IsExplosionObject();

    static void Describe(Engine::TypeInfo<Projectile>& t);

private:
    void Configure();
    bool EnemyLine();
    void Impact(const Engine::RaycastHit& hit);
    Engine::Sequence LifeTime();

    bool isArrowSimple = false;  ///< A copy of the "ArrowSimple" template; resolved at launch.
};

}  // namespace Gunline
