#pragma once

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Animation;
}

namespace Gunline {

class WeaponBase;

// The kit's security camera: its head swings on its own clip until the player comes within 100
// units, then turns to the player and shoots once nearly on target. It needs a weapon and a clip
// player among its children; a shot-out camera comes back with the respawner's "OnRespawn".
class SecureCam : public Engine::Behaviour {
public:
    static constexpr float kRange = 100.f;     ///< Sees the player nearer than this.
    static constexpr float kFireAngle = 15.f;  ///< Shoots within this many degrees of the player.
    static constexpr float kTurnRate = 2.f;    ///< Share of the way turned per second.

    Engine::Ref<Engine::Transform> body;    ///< The turning head: the first child with a renderer.
    Engine::Ref<Engine::Transform> player;  ///< Found on the first frame.
    Engine::Ref<WeaponBase> m_Weapon;
    Engine::Ref<Engine::Animation> anim;
    bool alive = true;

    void Start() override;
    void Update() override;
    void ExplodeCam();
    void OnRespawn();

    static void Describe(Engine::TypeInfo<SecureCam>& t);
};

}  // namespace Gunline
