/*
 * Runs the blink as a sequence begun in Start; without an image it ends at once.
 */
#include "game/frontend/blinkingimage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Quorvane {

void blinkingimage::Start() {
    StartSequence("Blink", Blink());
}

Engine::Sequence blinkingimage::Blink() {
    Engine::Image* image = GetComponent<Engine::Image>();
    if (!image)
        co_return;
    // Tested once per cycle, so stopping can take a full second.
    while (!ali) {
        image->SetEnabled(false);
        co_await Engine::WaitForSeconds(0.5f);
        image->SetEnabled(true);
        co_await Engine::WaitForSeconds(0.5f);
    }
}

}  // namespace Quorvane
