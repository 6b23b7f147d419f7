/*
 * Rewrites the shared cursor flag every frame, overriding earlier changes.
 */
#include "game/frontend/MouseLock.h"

#include "engine/input/Cursor.h"

namespace Quorvane {

void MouseLock::Update() {
    Engine::Cursor::visible = false;
}

}  // namespace Quorvane
