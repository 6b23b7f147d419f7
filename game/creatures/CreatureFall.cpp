/*
 * Shuts a creature down by looking up its movement parts on the same object and skipping those it
 * lacks, so one component suits both walkers and pursuers.
 */
#include "game/creatures/CreatureFall.h"

#include "engine/anim/Animation.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/creatures/PathFinding.h"
#include "game/creatures/hoMove.h"

namespace Quorvane {

void CreatureFall::Fall() {
    if (hoMove* mover = GetComponent<hoMove>()) {
        mover->Stop();
        mover->SetEnabled(false);
    }
    if (PathFinding* pursuer = GetComponent<PathFinding>())
        pursuer->SetEnabled(false);
    // Disabling the pursuer does not halt the agent, which could carry the body on along its path.
    if (Engine::NavMeshAgent* agent = GetComponent<Engine::NavMeshAgent>())
        agent->isStopped = true;
    if (Engine::Animation* anim = GetComponent<Engine::Animation>())
        anim->CrossFade("Death1", 0.2f);
    // No longer a creature to hunt: the spawner's waves and the radar let it go.
    gameObject()->tag = "Untagged";
    Engine::Destroy(gameObject(), lieFor);
}

void CreatureFall::Describe(Engine::TypeInfo<CreatureFall>& t) {
    t.Field("lieFor", &CreatureFall::lieFor).Message("Fall", &CreatureFall::Fall);
}

}  // namespace Quorvane
