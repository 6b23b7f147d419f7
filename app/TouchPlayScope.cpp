/*
 * Waits for the end of a frame after a scene change, then sets touch input by one search for the
 * tag.
 */
#include "app/TouchPlayScope.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"

namespace Quorvane {

void TouchPlayScope::EndOfFrame() {
    if (!sceneChanged)
        return;
    sceneChanged = false;
    input.SetTouchInPlay(Engine::GameObject::FindWithTag("Player") != nullptr);
}

}  // namespace Quorvane
