/*
 * Packs the current player's health, life state and position, plus the pickups taken, into one
 * JSON section, or returns null when there is no player.
 */
#include "app/PlayerReport.h"

#include "engine/core/Transform.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCharacter.h"

namespace Quorvane {

Engine::Json PlayerReport::Build() {
    Gunline::ICharacter* player = Gunline::PlayerCharacter::Instance();
    if (!player)
        return nullptr;
    Engine::Json section;
    section["health"] = player->CurrentHealth();
    section["alive"] = player->isAlive();
    const Engine::Vector3 p =
        player->m_Transform() ? player->m_Transform()->position() : Engine::Vector3(0, 0, 0);
    section["position"] = {p.x, p.y, p.z};
    // Pickups taken in the run, by kind.
    static constexpr const char* kKinds[Gunline::kPickupTypeCount] = {"health", "melee", "firearms", "ammo",
                                                                      "thrown"};
    Engine::Json taken = Engine::Json::object();
    // The same index picks the name and the counter, so kKinds must follow the pickup type
    // numbering: counter 2 is reported as "firearms".
    for (int i = 0; i < Gunline::kPickupTypeCount; ++i)
        taken[kKinds[i]] = Gunline::Pickup::takenByType[static_cast<size_t>(i)];
    section["pickupsTaken"] = taken;
    return section;
}

}  // namespace Quorvane
