/*
 * Lets a body part answer and take hits on behalf of the health above it. Until Start has found
 * that health, queries give null or false and hits are dropped, with an error logged.
 */
#include "game/kit/player/DamagePoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"

namespace Gunline {

void DamagePoint::Start() {
    m_Health = GetComponentInParent<IHealth>();
}

bool DamagePoint::checkHealth() const {
    if (m_Health)
        return true;
    Engine::Log::Error("Health componenet is not setup. Error in: " + gameObject()->name);
    return false;
}

std::shared_ptr<DamageInfo> DamagePoint::lastDamage() const {
    return checkHealth() ? m_Health->lastDamage() : nullptr;
}
bool DamagePoint::isAlive() const {
    return checkHealth() && m_Health->isAlive();
}
bool DamagePoint::isPlayer() const {
    return checkHealth() && m_Health->isPlayer();
}
bool DamagePoint::isNPC() const {
    return checkHealth() && m_Health->isNPC();
}

void DamagePoint::TakeDamage(std::shared_ptr<DamageInfo> info) {
    if (!checkHealth() || !info)
        return;
    // The caller's record changes too: 20 with a modifier of 2 reaches the health as 40 and still
    // reads 40 afterwards, so a dealer must refill it before the next target.
    info->damage *= damageModifier;
    m_Health->TakeDamage(std::move(info));
}

void DamagePoint::Describe(Engine::TypeInfo<DamagePoint>& t) {
    t.Base<DamageHandler>().Field("damageModifier", &DamagePoint::damageModifier);
}

}  // namespace Gunline
