/*
 * Runs a camera that either plays its idle clip or turns its head to the player and fires. Start
 * finds the parts once, and Update then switches between the two states, using the clip player's
 * enabled flag to remember which one it is in. ExplodeCam stops all of this until OnRespawn sets
 * alive again.
 */
#include "game/kit/weapons/SecureCam.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/weapons/WeaponBase.h"

namespace Gunline {

using Engine::Quat;

namespace {
// Searches depth first and tests a child before its descendants, so child order decides which part
// turns. The root itself is not tested; null means no renderer below it.
Engine::Transform* FirstPart(Engine::Transform* root) {
    for (int i = 0; i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->GetComponent<Engine::MeshRenderer>())
            return child;
        if (Engine::Transform* deeper = FirstPart(child))
            return deeper;
    }
    return nullptr;
}
}  // namespace

void SecureCam::Start() {
    body = FirstPart(transform());
    if (const ICharacter* character = PlayerCharacter::Instance())
        player = character->m_Transform();
    m_Weapon = gameObject()->GetComponentInChildren<WeaponBase>(true);
    anim = gameObject()->GetComponentInChildren<Engine::Animation>(true);
    if (anim) {
        anim->SetEnabled(true);
        anim->playAutomatically = true;
    }
    if (!body || !m_Weapon || !anim)
        Engine::Log::Error(
            "SecureCam needs a part, a weapon and a clip player among its children. Error in: " + name());
}

void SecureCam::Update() {
    if (!alive || !body || !anim)
        return;
    const ICharacter* character = PlayerCharacter::Instance();
    const bool playerAlive = character && character->isAlive();
    const Engine::Vector3 to = player ? player->position() - body->position() : Engine::Vector3(0.f);
    if (player && playerAlive && Engine::Vec::Magnitude(to) < kRange) {
        if (anim->enabled())
            anim->SetEnabled(false);
        // The share applies to the angle still left, so the turn slows as it closes in: a frame of
        // 0.02 s covers 0.04 of it. The clip is off by now and cannot pull the head back.
        body->SetRotation(
            Quat::Lerp(body->rotation(), Quat::LookRotation(to), kTurnRate * Engine::Time::deltaTime));
        // The angle is measured after this frame's turn. StartShooting may be called each frame
        // because the weapon refuses while it is not ready.
        if (Engine::Vec::Angle(body->forward(), to) < kFireAngle && m_Weapon)
            m_Weapon->StartShooting();
    } else if (!anim->enabled()) {
        // Runs once when the player is lost, since the clip player is enabled from then on.
        anim->SetEnabled(true);
        body->SetLocalEulerAngles(Engine::Vector3(32.f, 0.f, 0.f));
    }
}

void SecureCam::ExplodeCam() {
    if (!alive)
        return;
    alive = false;
    if (anim)
        anim->SetEnabled(false);
    if (auto* effect = gameObject()->GetComponentInChildren<Engine::ParticleSystem>(true)) {
        effect->playOnAwake = false;
        effect->Stop();
        effect->Play();
    }
}

void SecureCam::OnRespawn() {
    // The clip player is still off here; the next Update either tracks the player or switches it
    // back on.
    alive = true;
}

void SecureCam::Describe(Engine::TypeInfo<SecureCam>& t) {
    t.Field("alive", &SecureCam::alive)
        .Message("ExplodeCam", &SecureCam::ExplodeCam)
        .Message("OnRespawn", &SecureCam::OnRespawn);
}

}  // namespace Gunline
