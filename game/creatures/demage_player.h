#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"
#include "engine/core/Transform.h"

namespace Gunline {
class IHealth;
}

namespace Quorvane {

class ITrigger;

// A close-range shooter: while a living player is within 100 units of its body it turns to the player,
// fires its weapon and takes 1 hit point off the player every frame.
class demage_player : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> body;    ///< The first collider's object among this one and its children.
    Engine::Ref<Engine::Transform> player;  ///< The player character.
    Engine::Ref<ITrigger> m_Weapon;         ///< The first weapon among this object and its children.
    bool alive = true;

    void Start() override;
    void Update() override;

    static void Describe(Engine::TypeInfo<demage_player>& t);

private:
    Engine::Ref<Gunline::IHealth> playerHealth;
};

}  // namespace Quorvane
