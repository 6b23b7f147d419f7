/*
 * Queues its object's delayed removal in the first Update and ignores later ones.
 */
#include "game/creatures/destroy_death.h"

#include "engine/core/Runtime.h"

namespace Quorvane {

void destroy_death::Update() {
    if (requested)
        return;
    requested = true;
    Engine::Destroy(gameObject(), 3.f);
}

}  // namespace Quorvane
