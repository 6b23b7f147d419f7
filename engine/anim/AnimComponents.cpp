/*
 * Ties the names "Animation" and "Animator" to their component classes in the caller's registry.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Registry.h"

namespace Engine {

void RegisterAnimComponents(Registry& registry) {
    registry.Register<Animation>("Animation");
    registry.Register<Animator>("Animator");
}

}  // namespace Engine
