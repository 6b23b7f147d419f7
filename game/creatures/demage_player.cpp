/*
 * Hurts and shoots at the player from whatever references Start could find. Update does nothing
 * while alive is false or the body, player or health is missing, but the weapon is optional and
 * its absence stops only the shooting.
 */
#include "game/creatures/demage_player.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/creatures/ITrigger.h"
#include "game/kit/player/IHealth.h"

namespace Quorvane {

namespace {
constexpr float kReach = 100.f;
constexpr int kDrainPerFrame = 1;
}  // namespace

void demage_player::Start() {
    if (Engine::Collider* collider = gameObject()->GetComponentInChildren<Engine::Collider>())
        body = collider->transform();
    if (Engine::GameObject* character = Engine::GameObject::FindWithTag("Player")) {
        player = character->transform();
        playerHealth = character->GetComponent<Gunline::IHealth>();
    }
    m_Weapon = gameObject()->GetComponentInChildren<ITrigger>();
    if (!body)
        Engine::Log::Warning("demage_player finds no collider. Error in: " + name());
    if (!playerHealth)
        Engine::Log::Warning("demage_player finds no player with health. Error in: " + name());
}

void demage_player::Update() {
    if (!alive || !body || !player || !playerHealth || !playerHealth->isAlive())
        return;
    // The distance is taken from the collider's transform, while the turn below is applied to this
    // object's own. Exactly 100 units is already out of reach.
    if (glm::distance(body->position(), player->position()) >= kReach)
        return;
    transform()->LookAt(player->position());
    // The drain follows the frame rate: 60 frames a second take 60 points.
    playerHealth->DecrementHealth(kDrainPerFrame);
    if (m_Weapon)
        m_Weapon->StartShooting();
}

void demage_player::Describe(Engine::TypeInfo<demage_player>& t) {
    t.Field("body", &demage_player::body)
        .Field("player", &demage_player::player)
        .Field("m_Weapon", &demage_player::m_Weapon)
        .Field("alive", &demage_player::alive);
}

}  // namespace Quorvane
